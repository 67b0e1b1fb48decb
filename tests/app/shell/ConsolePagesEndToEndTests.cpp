// The console pages in the application's main window on simulated consoles: pressing a
// console's tile shows its home page with its picture, the home buttons switch pages, and each
// console family gets its own page set.

#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "console/VLT2HomePanel.h"
#include "console/VlT2Settings.h"
#include "console/pads/CustomizePadsPage.h"
#include "console/setup/AudioSetupPanel.h"
#include "console/streamer/PlektraAudioSetup.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    struct ConsoleWindow : peers::MainWindowOnSimulatedBus
    {
        VlT2Settings& root()
        {
            auto* page = dynamic_cast<VlT2Settings*> (window->getMainComponent().getRightPanel().getSettingsPage().getPages().vlT2.component.get());
            jassert (page != nullptr);
            return *page;
        }

        /** Presses the console's tile and waits until its synchronised pages are on screen. */
        bool pressTileAndWait (peers::SimulatedConsole& console)
        {
            auto& main = window->getMainComponent();

            if (! testsupport::runMessageLoopUntil ([&] { return findTile (console) != nullptr; }, 10s))
                return false;

            auto* tile = findTile (console);
            testsupport::click (*tile, { tile->getWidth() - 20, tile->getHeight() / 2 });
            const auto id = console.getDeviceId();

            return testsupport::runMessageLoopUntil (
                [&] {
                    const auto selected = engine->selectedDevice.get();
                    return selected.id == id && session().getConsoleState (selected).treeReady.get() && ! main.getSyncingOverlay().isVisible()
                        && root().isShowing();
                },
                15s);
        }

        juce::Component* findTile (peers::SimulatedConsole& console)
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
    void putAtRest (peers::SimulatedConsole& console)
    {
        console.setProperty ({ ids::RECORDER }, -1, ids::recordState, 0);
        console.setProperty ({ ids::PADRECORDER }, -1, ids::padRecordState, 0);
        console.setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlImport, -1);
        console.setProperty ({ ids::SHOWCONTROL }, -1, ids::showControlLockoutCorvane, false);
        console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, false);
    }

    peers::SimulatedConsole::Options consoleOptions (juce::uint16 productId, const juce::String& serial,
                                                     FirmwareVersion firmware = peers::ShellOnSimulatedBus::requiredFirmware)
    {
        peers::SimulatedConsole::Options o;
        o.productId = productId;
        o.serialNumber = serial;
        o.firmwareVersion = firmware;
        return o;
    }
}

TEST (ConsolePagesEndToEnd, TheMainConsolesHomePageShowsItsPictureAndAudioSetupOpensItsPage)
{
    ConsoleWindow f;
    peers::SimulatedConsole console (f.bus, consoleOptions (0x30, "VT2-HOME"));
    putAtRest (console);
    console.setProperty ({ ids::CURRENTSHOW }, -1, ids::currentShowIcon, 4);
    console.setProperty ({ ids::CURRENTSHOW }, -1, ids::currentShowName, "Studio Talk");
    f.start();
    f.showWindow();
    ASSERT_TRUE (f.pressTileAndWait (console));

    auto& root = f.root();
    auto* home = dynamic_cast<VLT2HomePanelVLT2Brisa*> (root.getHomePage());
    ASSERT_NE (home, nullptr);
    EXPECT_TRUE (home->isShowing());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->getPicture() != nullptr; }, 5s));
    EXPECT_TRUE (home->getAudioSetupButton().isEnabled());
    f.snapshot ("e2e-console-home-page.png");

    // The console locks its buttons: the page follows.
    console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! home->getAudioSetupButton().isEnabled(); }, 5s));
    console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->getAudioSetupButton().isEnabled(); }, 5s));

    auto& button = home->getAudioSetupButton();
    testsupport::click (button, { button.getWidth() / 2, button.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) f.engine->uiMode.get() == 1; }, 5s));
    ASSERT_NE (root.getAudioSetupPanel(), nullptr);
    EXPECT_TRUE (root.getAudioSetupPanel()->isShowing());
    EXPECT_FALSE (home->isVisible());
    f.snapshot ("e2e-console-audio-setup.png");

    // The title bar's Back returns to the home page.
    f.titleBarPanel().getBackButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->isShowing(); }, 5s));
}

TEST (ConsolePagesEndToEnd, CompactAndStreamerConsolesGetTheirPageSets)
{
    ConsoleWindow f;
    peers::SimulatedConsole compact (f.bus, consoleOptions (0x4F, "BRISA-E2E"));
    putAtRest (compact);
    f.start();
    f.showWindow();
    ASSERT_TRUE (f.pressTileAndWait (compact));

    auto& root = f.root();
    EXPECT_NE (dynamic_cast<VLT2HomePanelVLT2Brisa*> (root.getHomePage()), nullptr);
    EXPECT_NE (dynamic_cast<AudioSetupPanelBrisa*> (root.getAudioSetupPanel()), nullptr);
    EXPECT_NE (dynamic_cast<CustomizePadsPageBrisa*> (root.getPadsPage()), nullptr);
    f.snapshot ("e2e-compact-console-home-page.png");
    compact.unplug();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->selectedDevice.get() == DeviceUID(); }, 10s));

    peers::SimulatedConsole streamer (f.bus, consoleOptions (0x38, "PLEKTRA-E2E"));
    putAtRest (streamer);
    ASSERT_TRUE (f.pressTileAndWait (streamer));
    EXPECT_NE (dynamic_cast<VLT2HomePanelPlektra*> (root.getHomePage()), nullptr);
    EXPECT_EQ (root.getAudioSetupPanel(), nullptr);
    EXPECT_NE (root.getPlektraAudioSetup(), nullptr);
    EXPECT_NE (dynamic_cast<CustomizePadsPagePlektra*> (root.getPadsPage()), nullptr);
    f.snapshot ("e2e-streamer-home-page.png");

    auto& pads = root.getHomePage()->getPadsButton();
    testsupport::click (pads, { pads.getWidth() / 2, pads.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getPadsPage()->isShowing(); }, 5s));
}
