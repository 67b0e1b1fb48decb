#pragma once

#include "devices/SyncTreeDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/sync/SyncMultiClient.h"

#include <functional>
#include <memory>
#include <vector>

namespace testsupport
{
    /** Plays the application's session and device list for console models, as far as the
        models need them: one synchronisation client for every console, a console-state block
        per model bound both ways to it, selection of one console, and the drive poll.

        A typical test:
            ConsoleSession session (devices);
            auto& a = session.addConsole (consoleA.getDeviceId());
            session.select (a);
            runMessageLoopUntil ([&] { return a.model->synchronised.get(); });

        Models are built by a factory, so console model tests can use their own classes. */
    class ConsoleSession
    {
    public:
        using Factory = std::function<std::unique_ptr<SyncTreeDevice> (SyncMultiClient*, HidDevices*)>;

        /** What the session keeps of each console, bound both ways to the model's own. */
        struct ConsoleState
        {
            Property<bool> attached { false };
            Property<bool> synchronised { false };
            Property<TransferModeType> transferMode { transferModeNone };
            Property<juce::String> mountedVolumePath;
            Property<OutputMultiModeType> outputMultiMode { outputMultiOff };
            Property<int> usbHostOnUsb2 { 0 };
        };

        struct Slot
        {
            int deviceId = -1;
            std::unique_ptr<SyncTreeDevice> model;
            std::unique_ptr<ConsoleState> state;
            std::vector<sigslot::scoped_connection> bindings;
        };

        explicit ConsoleSession (HidDevices& hid, Factory modelFactory = {})
            : devices (hid),
              factory (modelFactory ? std::move (modelFactory)
                                    : [] (SyncMultiClient* c, HidDevices* d) { return std::make_unique<SyncTreeDevice> (c, d); })
        {
            removal = devices.deviceRemoved.connect ([this] (int id) {
                // Removal may be announced off the message thread; models live on it.
                juce::MessageManager::callAsync ([this, id, alive = std::weak_ptr<bool> (lifetime)] {
                    if (! alive.expired())
                        removeConsole (id);
                });
            });
        }

        ~ConsoleSession()
        {
            removal.disconnect();

            // Models go before the client they are bound to.
            slots.clear();
        }

        /** Builds the model of a console as the session's factory does: attached and
            synchronised false, then the device id by a notifying set, then the bindings. */
        Slot& addConsole (int deviceId)
        {
            auto slot = std::make_unique<Slot>();
            slot->deviceId = deviceId;
            slot->model = factory (&client, &devices);
            slot->state = std::make_unique<ConsoleState>();

            auto& m = *slot->model;
            m.attached.set (false);
            m.synchronised.set (false);
            m.deviceId.set (deviceId);

            auto& s = *slot->state;
            bindProperties (m.attached, s.attached, &slot->bindings);
            bindProperties (m.synchronised, s.synchronised, &slot->bindings);
            bindProperties (m.transferMode, s.transferMode, &slot->bindings);
            bindProperties (m.mountedVolumePath, s.mountedVolumePath, &slot->bindings);
            bindProperties (m.outputMultiMode, s.outputMultiMode, &slot->bindings);
            bindProperties (m.usbHostOnUsb2, s.usbHostOnUsb2, &slot->bindings);

            slots.push_back (std::move (slot));
            return *slots.back();
        }

        void removeConsole (int deviceId)
        {
            std::erase_if (slots, [deviceId] (auto& s) { return s->deviceId == deviceId; });
        }

        /** The device list's selection: the chosen console's state block becomes attached,
            every other one detached (each set only if it differs), in slot order. */
        void select (const Slot* selected)
        {
            for (auto& s : slots)
                s->state->attached.set (s.get() == selected);
        }

        /** The session's drive poll, on the given drives. */
        void pollDrives (StorageVolumes& volumes, juce::StringArray* claimed = nullptr)
        {
            juce::StringArray consoleFolders, padFolders, claimedFolders;
            volumes.findCandidates (consoleFolders, padFolders);

            for (auto& s : slots)
                s->model->matchStorageVolumes (consoleFolders, padFolders, claimedFolders);

            if (claimed != nullptr)
                *claimed = claimedFolders;
        }

        SyncMultiClient client;
        HidDevices& devices;
        std::vector<std::unique_ptr<Slot>> slots;

    private:
        Factory factory;
        sigslot::connection removal;
        std::shared_ptr<bool> lifetime = std::make_shared<bool> (true);
    };
}
