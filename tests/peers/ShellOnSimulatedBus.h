#pragma once

#include "app/shell/sidebar/ConsoleTiles.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "core/FirmwareVersion.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/CorvaneSession.h"
#include "peers/EngineOnSimulatedBus.h"
#include "peers/FakeUsbSysfs.h"
#include "peers/SimulatedHid.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "engine/session/VideoConsoleSlots.h"

#include <memory>

/** The application's engine on a simulated HID bus, a fake sysfs tree and fake audio outputs,
    with the main component's three signals and the sidebar's colour, as the sidebar sees
    them in the application. The consoles' firmware rows require 1.2.3, so a console below it
    is held back for an update.

    A typical test:
        peers::ShellOnSimulatedBus f;
        f.plugConsole (0x30, "A");
        f.start();
        auto& sidebar = f.showSidebar(); */
namespace peers
{
    struct ShellOnSimulatedBus : public EngineOnSimulatedBus
    {
        static constexpr FirmwareVersion requiredFirmware { 1, 2, 3 };

        ShellOnSimulatedBus() : EngineOnSimulatedBus ("sidebar", { { "Speakers" } })
        {
            resetFirmwareVersionTable (makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware));
        }

        ~ShellOnSimulatedBus()
        {
            sidebar.reset();
            stopEngine();
            resetFirmwareVersionTable ({});
        }

        /** A bare console (no tree) reporting the firmware version. */
        std::shared_ptr<peers::SimulatedHidDevice> plugConsole (juce::uint16 productId, const juce::String& serial,
                                                                FirmwareVersion firmware = requiredFirmware)
        {
            peers::SimulatedHidDeviceSpec spec;
            spec.productId = productId;
            spec.serialNumber = serial;
            spec.versionNumber = (std::uint16_t) ((firmware.major << 8) | (firmware.minor << 4) | firmware.patch);
            return bus->plug (spec);
        }

        static int idOf (const std::shared_ptr<peers::SimulatedHidDevice>& device)
        {
            const auto& spec = device->getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        /** A USB device of the maker's watched product with a network interface: bound to the
        USB network driver (its description then names it) or not. */
        void addUsbNetworkDevice (const juce::String& kernelName, const juce::String& serial, bool ncmDriver = true)
        {
            peers::FakeUsbSysfs::DeviceSpec spec;
            spec.name = "Velmaro Zephan";
            spec.serial = serial;
            usb.addDevice (kernelName, spec);
            usb.addInterface (kernelName, 0, "CDC Network Control Model (NCM)", ncmDriver ? "cdc_ncm" : "");
        }

        /** Before simulated video consoles start answering: the session will discover them
            (so the test runs inside scripts/in-sandbox), and the discovery tests' lock is held
            from now on. Otherwise the session's discovery stays quiet. */
        void discoverVideoConsoles() { discoveryLock = std::make_unique<DiscoveryTestLock>(); }

        /** The video console versions the application supports, process-wide while it lives:
            below the lowest a console must be updated, from the highest on the application. */
        struct SupportedVideoConsoles
        {
            SupportedVideoConsoles (const juce::String& lowest, const juce::String& highest)
            {
                setReferenceVersionAlt (lowest, false);
                setReferenceVersion (highest, false);
            }

            ~SupportedVideoConsoles()
            {
                setReferenceVersionAlt ({}, false);
                setReferenceVersion ({}, false);
            }
        };

        void start()
        {
            auto o = engineOptions();

            // With the discovery tests' lock held the session discovers as the application does.
            if (discoveryLock != nullptr)
                o.videoConsoleDiscovery = {};

            if (adjustEngine)
                adjustEngine (o);

            startEngine (std::move (o), appUpdater, firmwareData);

            // The devices present are taken up and their first exchanges answered.
            testsupport::settleDevices (session());
        }

        /** Set before start: the firmware data and application updater the engine is given,
            and a last change to its options (drives, timings). */
        FirmwareDataOTA* firmwareData = nullptr;
        CorvaneAppUpdater* appUpdater = nullptr;
        std::function<void (CorvaneEngine::Options&)> adjustEngine;

        Session& session() { return *engine->session; }

        /** Waits until the session's discovery knows that many video consoles. */
        bool waitForVideoConsoles (size_t count)
        {
            return testsupport::runMessageLoopUntil ([&] { return engine->session->getVideoConsoles().getDiscovery().getDevices().size() == count; },
                                                     std::chrono::seconds (5));
        }

        /** The sidebar on the engine, sized as in the main window. */
        SidebarPanel& showSidebar (int height = 649)
        {
            sidebar = std::make_unique<SidebarPanel> (sources(), sidebarColour);
            sidebar->setBounds (0, 0, SidebarPanel::maxWidth, height);
            return *sidebar;
        }

        SidebarSources sources()
        {
            return { *engine->session, *engine->hidDevices, *engine->usbWatcher, refreshDevices,
                     firmwareUpdateRequested, appUpdateRequired, engine->selectedDevice, engine->audioSetupDevice,
                     engine->uiMode, *engine->storageVolumes, *settings, engine->firmwareData };
        }

        std::vector<DeviceUID> deviceList() { return buildDeviceList (*engine->session, *engine->hidDevices, *engine->usbWatcher); }

        /** Fills a free slot by hand, as the session would for a kind this configuration never
        admits; the record is returned for the test to fill further. */
        BaseSessionInfo& fillSlot (DeviceUID key, const juce::String& name = {}, const juce::String& serial = {})
        {
            for (int i = Session::slotCount - 1; i >= 0; --i)
            {
                auto& record = engine->session->getSlot (i);

                if (record.isFree())
                {
                    record.uid = key;
                    record.name.set (name);
                    record.serialNumber = serial;
                    record.firmwareVersion = { 2, 1, 0 };
                    record.connected.set (true);
                    return record;
                }
            }

            jassertfalse;
            return engine->session->getSlot (0);
        }

        std::unique_ptr<DiscoveryTestLock> discoveryLock;

        sigslot::signal_st<> refreshDevices, firmwareUpdateRequested, appUpdateRequired;
        Property<juce::Colour> sidebarColour { getColour (28) };
        std::unique_ptr<SidebarPanel> sidebar;

        /** The list's tile for the key, as the tile type asked for; null when absent or another type. */
        template <typename Tile>
        static Tile* findTile (const DeviceListPanel& list, DeviceUID key)
        {
            for (auto* tile : list.getTiles())
                if (tile->uid == key)
                    return dynamic_cast<Tile*> (tile);

            return nullptr;
        }
    };
}
