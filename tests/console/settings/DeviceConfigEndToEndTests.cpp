// The device configuration area in the application's main window, on a simulated main
// console over the simulated HID bus (under Xvfb): reaching it from the home page, switching
// tabs and pages.

#include "peers/ConsoleWindow.h"

#include "console/VLT2HomePanel.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/DeviceConfigPanel.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/RoutingConfig.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    using T = ConfigButtonType;

    /** The main window with a synchronised main console, its device configuration open. */
    struct ConfigurationWindow : peers::ConsoleWindow
    {
        DeviceConfigPanel& openConfiguration (peers::SimulatedConsole& console)
        {
            start();
            showWindow();
            window->setVisible (true);
            EXPECT_TRUE (pressTileAndWait (console));

            auto* home = root().getHomePage();
            auto& button = dynamic_cast<VLT2HomePanelVLT2Brisa&> (*home).getConfigButton();
            testsupport::click (button, { button.getWidth() / 2, button.getHeight() / 2 });

            auto& panel = root().getDeviceConfigPanel();
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.isShowing() && panel.shown.get(); }, 5s));
            return panel;
        }

        MainComponent& main() { return window->getMainComponent(); }
    };

    void clickCentre (juce::Component& c)
    {
        testsupport::click (c, { c.getWidth() / 2, c.getHeight() / 2 });
        testsupport::drainMessageLoop();
    }
}

TEST (DeviceConfigEndToEnd, DeviceConfigurationShowsTheContainerAndItsTabsAndRowsSwitchPages)
{
    ConfigurationWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-CONFIG"));
    peers::putAtRest (console);
    auto& panel = f.openConfiguration (console);

    ASSERT_NE (panel.getHeadphonesPage(), nullptr);
    EXPECT_EQ (panel.getBounds(), f.root().getLocalBounds());

    clickCentre (panel.getTab (2));
    EXPECT_EQ (f.main().configTab.get(), 2);
    EXPECT_TRUE (panel.getPage (T::Midi)->isShowing());

    auto* information = panel.getSelector().findEntry (T::Information);
    clickCentre (*information);
    EXPECT_EQ (f.main().configButton.get(), 15);
    EXPECT_TRUE (panel.getPage (T::Information)->isShowing());
    EXPECT_FALSE (panel.getPage (T::Midi)->isVisible());

    clickCentre (panel.getTab (0));
    EXPECT_TRUE (panel.getHeadphonesPage()->isShowing());
    clickCentre (*panel.getSelector().findEntry (T::Routing));
    EXPECT_TRUE (panel.getRoutingPage().isShowing());
    EXPECT_TRUE (panel.getRoutingPage().pageActive.get());
    f.snapshot ("e2e-device-config-routing.png");

    // Back on the home page: the container is hidden and the routing page stops.
    f.engine->uiMode.set (VLT2UIMode (0));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! panel.isShowing(); }, 5s));
    EXPECT_FALSE (panel.shown.get());
    EXPECT_FALSE (panel.getRoutingPage().pageActive.get());
}
