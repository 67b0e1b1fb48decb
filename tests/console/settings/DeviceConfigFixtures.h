#pragma once

#include "console/settings/DeviceConfigPanel.h"
#include "engine/session/CurrentConsole.h"
#include "engine/session/DeviceKinds.h"
#include "peers/ShellOnSimulatedBus.h"
#include "support/MessageLoop.h"
#include "transport/sync/SyncMultiClient.h"

#include <memory>

namespace testsupport
{
    /** A device configuration container on the engine of a simulated HID bus, with the
        selections and requests the shell would give it. */
    struct DeviceConfigOnSimulatedBus : peers::ShellOnSimulatedBus
    {
        ~DeviceConfigOnSimulatedBus() { panel.reset(); }

        DeviceConfigPanel& build (int width = 600, int height = 500)
        {
            panel = std::make_unique<DeviceConfigPanel> (tab, page, *engine->brightness, session().getSyncClient(), *engine->network,
                                                         *engine->deviceState, *engine->masterChannel, *engine->systemState,
                                                         settingsAccessible, *engine->currentConsole, *engine->deviceSelection, *engine->hidDevices, ConsoleHandle { session() }, configRequest,
                                                         mixType, resetWarningRequested, noticesRequested);
            panel->setSize (width, height);
            return *panel;
        }

        /** A bare console of that product and firmware, selected once the registry lists it. */
        DeviceUID plugAndSelect (juce::uint16 productId, const juce::String& serial, FirmwareVersion firmware = requiredFirmware)
        {
            auto device = plugConsole (productId, serial, firmware);
            // Under the key the session holds it by, once a slot holds it: the pages work on held
            // consoles only.
            const auto key = makeDeviceUID (productId, idOf (device));
            runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) != nullptr; });
            engine->selectedDevice.set (key);
            return key;
        }

        Property<int> tab { 1 }, page { 7 }, mixType { 0 };
        Property<bool> settingsAccessible { true };
        Property<std::pair<DeviceUID, bool>> configRequest { { DeviceUID(), false } };
        sigslot::signal_st<bool> resetWarningRequested;
        Property<unsigned char> noticesRequested { 0 };
        std::unique_ptr<DeviceConfigPanel> panel;
    };
}
