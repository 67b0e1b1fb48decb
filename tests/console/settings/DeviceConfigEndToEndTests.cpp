// The device configuration area in the application's main window, on a simulated main
// console over the simulated HID bus (under Xvfb): reaching it from the home page, switching
// tabs and pages, and the routing page's faders against the console.

#include "console/settings/DeviceConfigWindow.h"

#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/RoutingConfig.h"
#include "console/settings/MixStrip.h"
#include "model/ConsoleTypes.h"
#include "peers/SyncChanges.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using T = ConfigButtonType;
    using testsupport::clickCentre;

    using ConfigurationWindow = testsupport::DeviceConfigWindow;
}

TEST (DeviceConfigEndToEnd, DeviceConfigurationShowsTheContainerAndItsTabsAndRowsSwitchPages)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! panel.isShowing(); }, 30s));
    EXPECT_FALSE (panel.shown.get());
    EXPECT_FALSE (panel.getRoutingPage().pageActive.get());
}

TEST (DeviceConfigEndToEnd, RoutingFaderWritesItsSourcesSendAndFollowsOnlyTheSelectedMix)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ConfigurationWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-ROUTING"));
    peers::putAtRest (console);

    for (int c = 0; c < 9; ++c)
        console.setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c);

    for (int mix : { 0, 5 })
        console.setProperty ({ ids::MIXMINUSES }, mix, ids::outputMixMinus, 2);

    const int mix0 = 2 * 13, mix5 = 2 * 13 + 5;
    console.setProperty ({ ids::MIX }, mix0, ids::mixLevelWithAnchor, "0.5|0.709");
    console.setProperty ({ ids::MIX }, mix0, ids::mixDisabled, false);
    console.setProperty ({ ids::MIX }, mix5, ids::mixLevelWithAnchor, "0.3|0.709");
    console.setProperty ({ ids::MIX }, mix5, ids::mixDisabled, false);

    auto& panel = f.openConfiguration (console);
    f.main().mixType.set (0);
    clickCentre (panel.getTab (0));
    clickCentre (*panel.getSelector().findEntry (T::Routing));
    auto& routing = panel.getRoutingPage();
    ASSERT_TRUE (routing.pageActive.get());

    auto& strip = routing.getMixesPanel().getStrip (2);
    auto& slider = strip.getFader().getSlider();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return strip.isShowing() && std::abs (slider.getValue() - 0.5) < 0.001; }, 30s));
    f.snapshot ("e2e-routing-custom-mix.png");

    // A drag on the fader: one write of that source's send, its anchor kept.
    console.clearReceived();
    const juce::Point<int> from { slider.getWidth() / 2, slider.getHeight() / 2 }, to { slider.getWidth() / 2, slider.getHeight() / 5 };
    slider.mouseDown (testsupport::dragEventAt (slider, from, from));
    slider.mouseDrag (testsupport::dragEventAt (slider, from, to));
    slider.mouseUp (testsupport::dragEventAt (slider, from, to));
    const auto dragged = slider.getValue();
    EXPECT_GT (dragged, 0.6);

    auto sends = [&] { return peers::propertyChanges (console.getReceivedChanges(), ids::mixLevelWithAnchor); };
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! sends().empty(); }, 30s));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (sends().size(), 1u);
    const auto written = VlSyncTypes::MixLevelWithAnchorT::fromString (console.getProperty ({ ids::MIX }, mix0, ids::mixLevelWithAnchor).toString());
    EXPECT_NEAR (*std::get_if<float> (&written.level), dragged, 0.001);
    EXPECT_FLOAT_EQ (*std::get_if<float> (&written.anchor), 0.709f);

    // The console moves the send: the fader follows.
    console.setProperty ({ ids::MIX }, mix0, ids::mixLevelWithAnchor, "0.25|0.709");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return std::abs (slider.getValue() - 0.25) < 0.001; }, 30s));

    // Another mix: a later change of the old one moves nothing, on screen or on the console.
    clickCentre (routing.getMixButton (5));
    EXPECT_EQ (f.main().mixType.get(), 5);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return std::abs (slider.getValue() - 0.3) < 0.001; }, 30s));
    console.clearReceived();
    console.setProperty ({ ids::MIX }, mix0, ids::mixLevelWithAnchor, "0.9|0.709");
    testsupport::runMessageLoopFor (500ms);
    EXPECT_NEAR (slider.getValue(), 0.3, 0.001);
    EXPECT_TRUE (sends().empty());
    EXPECT_EQ (console.getProperty ({ ids::MIX }, mix5, ids::mixLevelWithAnchor).toString(), "0.3|0.709");
    f.snapshot ("e2e-routing-record-mix.png");
}

TEST (DeviceConfigEndToEnd, AFullResynchronisationKeepsThePageTheUserIsOn)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    ConfigurationWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-RESYNC"));
    peers::putAtRest (console);
    auto& panel = f.openConfiguration (console);

    clickCentre (panel.getTab (0));
    clickCentre (*panel.getSelector().findEntry (T::Routing));
    ASSERT_TRUE (panel.getRoutingPage().isShowing());

    // The console announces its whole tree again, its firmware text among it; then a firmware
    // that changes the System tab's rows.
    console.sendFullState();
    testsupport::runMessageLoopFor (2s);
    EXPECT_EQ (f.main().configButton.get(), (int) T::Routing);
    EXPECT_TRUE (panel.getRoutingPage().isShowing());
    EXPECT_FALSE (panel.getHeadphonesPage()->isVisible());

    console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.5.0");
    testsupport::runMessageLoopFor (1s);
    EXPECT_EQ (f.main().configButton.get(), (int) T::Routing);
    EXPECT_TRUE (panel.getRoutingPage().isShowing());
}
