#pragma once

#include "videoconsole/device/Quenlor.h"
#include "videoconsole/discovery/QuenlorDevices.h"

#include <array>
#include <functional>
#include <memory>

namespace peers
{
    /** Plays the application's session for video consoles: device slots that each own a
        mirror model for their whole life, a device object created when discovery announces a
        console and destroyed when it is gone.

        On arrival: a Quenlor with the console's key as its device id, its model bound to the
        slot's mirror, the slot's name linked to the console's name, the slot's flag following
        isConnected, then a connect request. On departure: the binding undone, the slot's own
        links cut, the device destroyed. */
    class VideoConsoleSession
    {
    public:
        struct Slot
        {
            std::unique_ptr<QuenlorInfo> mirror = std::make_unique<QuenlorInfo>();
            Property<juce::String> name;
            Property<bool> connected { false };
            std::unique_ptr<Quenlor> device;
            int key = 0;
        };

        static constexpr int slotCount = 4;

        VideoConsoleSession (QuenlorDevices& discoveryToUse, Quenlor::Settings settingsToUse = {})
            : discovery (discoveryToUse), settings (std::move (settingsToUse))
        {
            links.emplace_back (discovery.deviceAdded.connect ([this] (int key) { deviceAdded (key); }));
            links.emplace_back (discovery.deviceRemoved.connect ([this] (int key) { deviceRemoved (key); }));
        }

        ~VideoConsoleSession()
        {
            links.clear();

            for (auto& slot : slots)
                if (slot.device != nullptr)
                    deviceRemoved (slot.key);
        }

        Slot* slotOf (int key)
        {
            for (auto& slot : slots)
                if (slot.device != nullptr && slot.key == key)
                    return &slot;

            return nullptr;
        }

        Quenlor* deviceOf (int key)
        {
            auto* slot = slotOf (key);
            return slot != nullptr ? slot->device.get() : nullptr;
        }

        std::array<Slot, slotCount> slots;

        /** Runs right after a device is created, before it is bound (tests hook in here). */
        std::function<void (Quenlor&)> onDeviceCreated;

        int devicesCreated = 0, devicesDestroyed = 0;

    private:
        void deviceAdded (int key)
        {
            for (auto& slot : slots)
            {
                if (slot.device != nullptr)
                    continue;

                slot.key = key;
                slot.device = std::make_unique<Quenlor> (nullptr, &discovery, settings);
                auto& device = *slot.device;
                ++devicesCreated;

                device.deviceId.set (key);

                if (onDeviceCreated)
                    onDeviceCreated (device);

                device.bindTo (*slot.mirror);
                bindProperties (device.deviceSettings.deviceName, slot.name);
                followFlag (device.isConnected, slot.connected);
                device.connectRequest();
                return;
            }
        }

        void deviceRemoved (int key)
        {
            auto* slot = slotOf (key);

            if (slot == nullptr)
                return;

            auto& device = *slot->device;
            device.unbindFrom (*slot->mirror);
            unbindProperties (device.deviceSettings.deviceName, slot->name);
            device.isConnected.changed.disconnect (&Property<bool>::forceSet, &slot->connected);
            device.connectionEstablished.disconnect_all();
            device.connectionError.disconnect_all();
            slot->device.reset();
            ++devicesDestroyed;
        }

        QuenlorDevices& discovery;
        const Quenlor::Settings settings;
        std::vector<sigslot::scoped_connection> links;
    };
}
