// The console pages in the application's main window on simulated consoles: pressing a
// console's tile shows its home page with its picture, the home buttons switch pages, and each
// console family gets its own page set.

#include "peers/ConsoleWindow.h"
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
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    using peers::consoleOptions;
    using peers::ConsoleWindow;
    using peers::putAtRest;
}

TEST (ConsolePagesEndToEnd, TheMainConsolesHomePageShowsItsPictureAndAudioSetupOpensItsPage)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->getPicture() != nullptr; }, 30s));
    EXPECT_TRUE (home->getAudioSetupButton().isEnabled());
    f.snapshot ("e2e-console-home-page.png");

    // The console locks its buttons: the page follows.
    console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! home->getAudioSetupButton().isEnabled(); }, 30s));
    console.setProperty ({ ids::SYSTEM }, -1, ids::disableAllPhysicalButtons, false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->getAudioSetupButton().isEnabled(); }, 30s));

    auto& button = home->getAudioSetupButton();
    testsupport::click (button, { button.getWidth() / 2, button.getHeight() / 2 });
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) f.engine->uiMode.get() == 1; }, 30s));
    ASSERT_NE (root.getAudioSetupPanel(), nullptr);
    EXPECT_TRUE (root.getAudioSetupPanel()->isShowing());
    EXPECT_FALSE (home->isVisible());
    f.snapshot ("e2e-console-audio-setup.png");

    // The title bar's Back returns to the home page.
    f.titleBarPanel().getBackButton().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return home->isShowing(); }, 30s));
}

TEST (ConsolePagesEndToEnd, CompactAndStreamerConsolesGetTheirPageSets)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.engine->selectedDevice.get() == DeviceUID(); }, 30s));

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
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return root.getPadsPage()->isShowing(); }, 30s));
}
