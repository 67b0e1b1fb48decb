// The output pages and the master-processing dialog in the application's main window, on a
// simulated main console over the simulated HID bus (under Xvfb): each user action reaches
// the console's tree once, and the console's own changes show without a write back.

#include "console/settings/DeviceConfigWindow.h"

#include "console/processing/MasterProcPopup.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/HeadphonesConfig.h"
#include "console/settings/ListenConfig.h"
#include "console/settings/MonitorConfig.h"
#include "peers/SyncChanges.h"
#include "support/MouseEvents.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;
    using T = ConfigButtonType;

    using OutputWindow = testsupport::DeviceConfigWindow;

    const auto writesOf = testsupport::writesReceived;
    const auto waitFor = testsupport::waitForConsole;

    using testsupport::clickCentre;
}

TEST (OutputPagesEndToEnd, HeadphoneMonitorAndListenChangesReachTheConsoleOnceAndFollowIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    OutputWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-OUTPUTS"));
    peers::putAtRest (console);

    for (int i = 0; i < 4; ++i)
    {
        console.setProperty ({ ids::HEADPHONE }, i, ids::headphoneType, 0);
        console.setProperty ({ ids::HEADPHONE }, i, ids::headphoneColour, "ffd43580");
    }

    for (auto* id : { &ids::outputMonAutoMute, &ids::outputBTAutoMute, &ids::outputMonFixed, &ids::outputPrefader })
        console.setProperty ({ ids::OUTPUT }, -1, *id, false);

    auto& panel = f.openConfiguration (console);
    clickCentre (panel.getTab (0));
    auto* headphones = panel.getHeadphonesPage();
    ASSERT_NE (headphones, nullptr);
    ASSERT_TRUE (headphones->isShowing());

    // Headphones: a type press and a colour pick, one write each.
    console.clearReceived();
    clickCentre (headphones->getTypeButton (2, 1));
    ASSERT_TRUE (waitFor ([&] { return (int) console.getProperty ({ ids::HEADPHONE }, 1, ids::headphoneType) == 2; }));
    EXPECT_EQ (writesOf (console, ids::headphoneType), 1);

    clickCentre (headphones->getPickerButton (3));
    ASSERT_TRUE (headphones->getColourPopup().isShowing());
    headphones->getColourPopup().picker.slider.setValue (6.5, juce::sendNotificationSync);
    ASSERT_TRUE (waitFor ([&] { return console.getProperty ({ ids::HEADPHONE }, 3, ids::headphoneColour).toString() == "ffffb800"; }));
    EXPECT_EQ (writesOf (console, ids::headphoneColour), 1);
    f.snapshot ("e2e-headphones-picker.png");

    // The console's own changes show and are not sent back.
    console.clearReceived();
    console.setProperty ({ ids::HEADPHONE }, 0, ids::headphoneType, 1);
    console.setProperty ({ ids::HEADPHONE }, 0, ids::headphoneColour, "ff7000ff");
    EXPECT_TRUE (waitFor ([&] {
        return headphones->getTypeButton (1, 0).isSelectedType()
            && headphones->getNumberLabel (0).findColour (juce::Label::textColourId) == juce::Colour (0xff7000ffu);
    }));
    EXPECT_EQ (writesOf (console, ids::headphoneType) + writesOf (console, ids::headphoneColour), 0);

    // Monitor.
    clickCentre (*panel.getSelector().findEntry (T::Monitor));
    auto& monitor = dynamic_cast<MonitorConfig&> (*panel.getPage (T::Monitor));
    ASSERT_TRUE (monitor.isShowing());
    console.clearReceived();
    clickCentre (monitor.getButton (2));
    ASSERT_TRUE (waitFor ([&] { return (bool) console.getProperty ({ ids::OUTPUT }, -1, ids::outputMonFixed); }));
    EXPECT_EQ (writesOf (console, ids::outputMonFixed), 1);
    EXPECT_TRUE (monitor.getButton (2).isActive());

    console.clearReceived();
    console.setProperty ({ ids::OUTPUT }, -1, ids::outputBTAutoMute, true);
    EXPECT_TRUE (waitFor ([&] { return monitor.getButton (1).isActive(); }));
    EXPECT_EQ (writesOf (console, ids::outputBTAutoMute), 0);
    f.snapshot ("e2e-monitor.png");

    // Listen.
    clickCentre (*panel.getSelector().findEntry (T::Listen));
    auto& listen = dynamic_cast<ListenConfig&> (*panel.getPage (T::Listen));
    ASSERT_TRUE (listen.isShowing());
    console.clearReceived();
    clickCentre (listen.preFaderButton);
    ASSERT_TRUE (waitFor ([&] { return (bool) console.getProperty ({ ids::OUTPUT }, -1, ids::outputPrefader); }));
    EXPECT_EQ (writesOf (console, ids::outputPrefader), 1);
    EXPECT_TRUE (listen.showsPrefaderDiagram());

    console.clearReceived();
    console.setProperty ({ ids::OUTPUT }, -1, ids::outputPrefader, false);
    EXPECT_TRUE (waitFor ([&] { return ! listen.showsPrefaderDiagram() && listen.afterFaderButton.isSelectedChoice(); }));
    EXPECT_EQ (writesOf (console, ids::outputPrefader), 0);
    f.snapshot ("e2e-listen.png");
}

TEST (MasterDialogEndToEnd, WritesOncePerActionFollowsTheConsoleAndEscapeGivesTheSettingsBack)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    OutputWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-MASTER"));
    peers::putAtRest (console);
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazOn, false);
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazThreshold, 0.5f);
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterDelaySeconds, 0.125f);
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterDelayOn, false);

    auto& panel = f.openConfiguration (console);
    auto& dialog = panel.getMasterProcPopup();
    auto& content = dialog.getContent();
    auto& controls = content.zazorudazControls;

    panel.masterProcRequest (MasterProcType::zazorudaz);
    ASSERT_TRUE (waitFor ([&] { return dialog.isShowing(); }));
    EXPECT_FALSE (f.root().settingsAccessible.get());
    // Built long before the console synchronised, it shows the console's values.
    EXPECT_EQ (controls.valueLabels[0].getText(), "-30.0dB");
    EXPECT_TRUE (content.zazorudazVisuals.offLabel.isVisible());

    // The power button: one write of the switch; the lamp follows the console.
    console.clearReceived();
    clickCentre (content.power.powerButton);
    ASSERT_TRUE (waitFor ([&] { return (bool) console.getProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazOn); }));
    EXPECT_EQ (writesOf (console, ids::masterZazorudazOn), 1);
    EXPECT_TRUE (waitFor ([&] { return content.power.isLampLit() && ! content.zazorudazVisuals.offLabel.isVisible(); }));

    // A drag on the threshold knob: one write.
    auto& knob = controls.thresholdKnob;
    console.clearReceived();
    const juce::Point<int> from { knob.getWidth() / 2, knob.getHeight() / 2 }, to { knob.getWidth() / 2, knob.getHeight() / 2 - 20 };
    knob.mouseDown (testsupport::dragEventAt (knob, from, from));
    knob.mouseDrag (testsupport::dragEventAt (knob, from, to));
    knob.mouseUp (testsupport::dragEventAt (knob, from, to));
    const auto turned = knob.getValue();
    EXPECT_GT (turned, 0.5);
    ASSERT_TRUE (waitFor ([&] { return ! peers::propertyChanges (console.getReceivedChanges(), ids::masterZazorudazThreshold).empty(); }));
    EXPECT_EQ (writesOf (console, ids::masterZazorudazThreshold), 1);
    EXPECT_NEAR ((float) console.getProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazThreshold), turned, 0.0001);

    // The console turns it back: the knob, the text and the curve follow, nothing is sent.
    console.clearReceived();
    const auto curveBefore = content.zazorudazVisuals.curve;
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterZazorudazThreshold, 0.25f);
    EXPECT_TRUE (waitFor ([&] { return controls.valueLabels[0].getText() == "-45.0dB" && std::abs (knob.getValue() - 0.25) < 0.001; }));
    EXPECT_NE (content.zazorudazVisuals.curve, curveBefore);
    EXPECT_EQ (writesOf (console, ids::masterZazorudazThreshold), 0);
    f.snapshot ("e2e-master-dialog-zazorudaz.png");

    // Escape from a focused button of the dialog closes it as the back button does.
    content.delayTab.grabKeyboardFocus();
    ASSERT_TRUE (content.delayTab.hasKeyboardFocus (false));
    auto* peer = f.window->getPeer();
    ASSERT_NE (peer, nullptr);
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_TRUE (f.root().settingsAccessible.get());
    EXPECT_TRUE (panel.getTab (0).isAccessible());
    EXPECT_TRUE (panel.getSelector().isAccessible());

    // Opened again on the delay, it reads the console's delay.
    panel.masterProcRequest (MasterProcType::outputDelay);
    EXPECT_TRUE (content.delayControls.isShowing());
    EXPECT_TRUE (content.delayVisuals.offLabel.isVisible());
    console.setProperty ({ ids::MASTERCHANNEL }, -1, ids::masterDelayOn, true);
    EXPECT_TRUE (waitFor ([&] { return content.delayVisuals.numberLabel.isVisible() && content.delayVisuals.numberLabel.getText() == "250"; }));
    f.snapshot ("e2e-master-dialog-delay.png");
}
