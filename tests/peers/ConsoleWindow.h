#pragma once

#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/shell/DeviceOverlays.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "console/VlT2Settings.h"
#include "model/ConsoleIds.h"

namespace peers
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    /** The application's main window on the simulated bus, with what the console page tests
        need: the console page root, and a press on a console's tile that waits until the
        console's synchronised pages are on screen. Needs a display (Xvfb). */
    struct ConsoleWindow : MainWindowOnSimulatedBus
    {
        VlT2Settings& root()
        {
            auto* page = dynamic_cast<VlT2Settings*> (window->getMainComponent().getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
            jassert (page != nullptr);
            return *page;
        }

        /** Presses the console's tile and waits until its synchronised pages are on screen. */
        bool pressTileAndWait (SimulatedConsole& console)
        {
            auto& main = window->getMainComponent();

            if (! testsupport::runMessageLoopUntil ([&] { return findTile (console) != nullptr; }, 30s))
                return false;

            auto* tile = findTile (console);
            testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
            const auto id = console.getDeviceId();

            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto selected = engine->selectedDevice.get();
                    return selected.id == id && session().getConsoleState (selected).synchronised.get() && ! main.getPopUps().get<SyncingOverlay>().isVisible()
                        && root().isShowing();
                },
                30s);
        }

        juce::Component* findTile (SimulatedConsole& console)
        {
            for (auto* tile : window->getMainComponent().getSidebar().getList().getTiles())
                if (tile->uid.id == console.getDeviceId())
                    return tile;

            return nullptr;
        }

        void snapshot (const juce::String& name)
        {
            testsupport::runMessageLoopFor (200ms);
            testsupport::renderToPng (window->getMainComponent(), name);
        }
    };

    /** Nothing recorded, imported or exported on the console: no lock-out covers its pages. */
    inline void putAtRest (SimulatedConsole& console)
    {
        console.setProperty ({ ids::RECORDER }, -1, ids::recordState, 0);
        console.setProperty ({ ids::PADRECORDER }, -1, ids::padRecordState, 0);
        console.setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlImport, -1);
        console.setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlLockoutCorvane, false);
        console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, false);
    }

    inline SimulatedConsole::Options consoleOptions (juce::uint16 productId, const juce::String& serial,
                                                     FirmwareVersion firmware = ShellOnSimulatedBus::requiredFirmware)
    {
        SimulatedConsole::Options o;
        o.productId = productId;
        o.serialNumber = serial;
        o.firmwareVersion = firmware;
        return o;
    }
}
