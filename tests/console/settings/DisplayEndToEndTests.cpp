// The brightness, metering, haptics and record-button pages in the application's main window,
// on a simulated main console over the simulated HID bus (under Xvfb): each control reaches
// the console once, a press on the chosen option sends nothing, and the console's own changes
// show at once without a write back. Then the real application through the runner.

#include "console/settings/DeviceConfigWindow.h"

#include "console/settings/BrightnessConfig.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/HapticsConfig.h"
#include "console/settings/MeteringConfig.h"
#include "console/settings/RecButtonConfig.h"
#include "peers/AppRunnerFixtures.h"
#include "peers/SyncChanges.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    bool waitForDisplay (const std::function<bool()>& condition) { return testsupport::runMessageLoopUntil (condition, 10s); }

    int displayWritesOf (peers::SimulatedConsole& console, const juce::Identifier& id)
    {
        testsupport::runMessageLoopFor (300ms);
        return (int) peers::propertyChanges (console.getReceivedChanges(), id).size();
    }

    juce::var guiOf (peers::SimulatedConsole& console, const juce::Identifier& id) { return console.getProperty ({ ids::GUI }, -1, id); }
    juce::var systemOf (peers::SimulatedConsole& console, const juce::Identifier& id)
    {
        return console.getProperty ({ ids::SYSTEM }, -1, id);
    }

    void setUpDisplayConsole (peers::SimulatedConsole& console)
    {
        peers::putAtRest (console);
        console.setProperty ({ ids::GUI }, -1, ids::autoBrightness, false);
        console.setProperty ({ ids::GUI }, -1, ids::screenBrightness, 100);
        console.setProperty ({ ids::GUI }, -1, ids::inactiveButtonsBrightness, 200);
        console.setProperty ({ ids::GUI }, -1, ids::activeButtonsBrightness, 255);
        console.setProperty ({ ids::GUI }, -1, ids::screenDimAfterSeconds, 30);
        console.setProperty ({ ids::GUI }, -1, ids::metering, 0);
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemHapticSetting, 0);
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemRecButtonSetting, 0);
    }

    template <typename Page>
    Page& openDisplayPage (DeviceConfigPanel& panel, ConfigButtonType type)
    {
        testsupport::clickCentre (*panel.getSelector().findEntry (type));
        auto& page = dynamic_cast<Page&> (*panel.getPage (type));
        EXPECT_TRUE (waitForDisplay ([&] { return page.isShowing(); }));
        return page;
    }
}

TEST (DisplayPagesEndToEnd, EachControlReachesTheConsoleOnceAndConsoleChangesShowWithoutAWriteBack)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    testsupport::DeviceConfigWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-DISPLAY"));
    setUpDisplayConsole (console);
    auto& panel = f.openConfiguration (console);
    testsupport::clickCentre (panel.getTab (1));

    // Brightness: the page the display tab opens on.
    auto& brightness = dynamic_cast<BrightnessConfig&> (*panel.getPage (ConfigButtonType::Brightness));
    ASSERT_TRUE (waitForDisplay ([&] { return brightness.isShowing(); }));
    EXPECT_EQ (brightness.getButtons().getSlider().getMinValue(), 200.0);
    EXPECT_EQ (brightness.getDisplay().getSlider().getAlpha(), 1.0f);
    f.snapshot ("e2e-display-brightness-auto-off.png");
    console.clearReceived();

    brightness.getDisplay().getSlider().setValue (150.0, juce::sendNotificationSync);
    brightness.getButtons().getSlider().setMinAndMaxValues (100.0, 230.0, juce::sendNotificationSync);
    testsupport::triggerClickAndDrain (brightness.getDimAfter().getButton (2));
    testsupport::triggerClickAndDrain (brightness.getSwitch());

    ASSERT_TRUE (waitForDisplay ([&] { return (bool) guiOf (console, ids::autoBrightness) && (int) guiOf (console, ids::screenDimAfterSeconds) == 300; }));
    EXPECT_EQ ((int) guiOf (console, ids::screenBrightness), 151);   // the step nearest 150 is 150.8
    EXPECT_EQ ((int) guiOf (console, ids::inactiveButtonsBrightness), 100);
    EXPECT_EQ ((int) guiOf (console, ids::activeButtonsBrightness), 230);
    for (auto* id : { &ids::screenBrightness, &ids::inactiveButtonsBrightness, &ids::activeButtonsBrightness, &ids::screenDimAfterSeconds,
                      &ids::autoBrightness })
        EXPECT_EQ (displayWritesOf (console, *id), 1) << id->toString();

    EXPECT_TRUE (waitForDisplay ([&] { return brightness.getDisplay().getSlider().getAlpha() == 0.4f; }));
    f.snapshot ("e2e-display-brightness-auto-on.png");

    // Metering, haptics, record button.
    auto& metering = openDisplayPage<MeteringConfig> (panel, ConfigButtonType::Metering);
    testsupport::triggerClickAndDrain (metering.getBroadcastButton());
    auto& haptics = openDisplayPage<HapticsConfig> (panel, ConfigButtonType::Haptics);
    testsupport::triggerClickAndDrain (haptics.getSelector (2));
    auto& recButton = openDisplayPage<RecButtonConfig> (panel, ConfigButtonType::RecButton);
    testsupport::triggerClickAndDrain (recButton.getOption (0).selector);

    ASSERT_TRUE (waitForDisplay ([&] {
        return (int) guiOf (console, ids::metering) == 1 && (int) systemOf (console, ids::systemHapticSetting) == 2
            && (int) systemOf (console, ids::systemRecButtonSetting) == 1;
    }));
    for (auto* id : { &ids::metering, &ids::systemHapticSetting, &ids::systemRecButtonSetting })
        EXPECT_EQ (displayWritesOf (console, *id), 1) << id->toString();

    EXPECT_TRUE (waitForDisplay ([&] { return recButton.getOption (0).selector.isActive(); }));
    f.snapshot ("e2e-display-rec-button.png");

    // The chosen option again, on every page: nothing goes out.
    console.clearReceived();
    testsupport::triggerClickAndDrain (*recButton.getOption (0).card);
    openDisplayPage<HapticsConfig> (panel, ConfigButtonType::Haptics);
    testsupport::triggerClickAndDrain (haptics.getSelector (2));
    f.snapshot ("e2e-display-haptics.png");
    openDisplayPage<MeteringConfig> (panel, ConfigButtonType::Metering);
    testsupport::triggerClickAndDrain (metering.getBroadcastButton());
    f.snapshot ("e2e-display-metering.png");
    openDisplayPage<BrightnessConfig> (panel, ConfigButtonType::Brightness);
    testsupport::triggerClickAndDrain (brightness.getDimAfter().getButton (2));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (peers::propertyChanges (console.getReceivedChanges()).empty());

    // The console's own changes show at once and are not sent back.
    console.clearReceived();
    console.setProperty ({ ids::GUI }, -1, ids::autoBrightness, false);
    console.setProperty ({ ids::GUI }, -1, ids::screenBrightness, 60);
    console.setProperty ({ ids::GUI }, -1, ids::inactiveButtonsBrightness, 240);
    console.setProperty ({ ids::GUI }, -1, ids::activeButtonsBrightness, 250);
    console.setProperty ({ ids::GUI }, -1, ids::screenDimAfterSeconds, 0);
    console.setProperty ({ ids::GUI }, -1, ids::metering, 0);
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemHapticSetting, 1);
    console.setProperty ({ ids::SYSTEM }, -1, ids::systemRecButtonSetting, 0);

    EXPECT_TRUE (waitForDisplay ([&] {
        return ! brightness.getSwitch().getToggleState() && brightness.getDisplay().getSlider().getValue() == 60.0
            && brightness.getButtons().getSlider().getMinValue() == 240.0 && brightness.getButtons().getSlider().getMaxValue() == 250.0
            && brightness.getDimAfter().getButton (5).isSelectedChoice() && metering.getDefaultButton().isSelectedChoice()
            && haptics.getSelector (1).isActive() && recButton.getOption (1).selector.isActive();
    }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (peers::propertyChanges (console.getReceivedChanges()).empty());
}

// The real application through the runner: the four pages as the screen shows them.
struct DisplayPagesThroughRunner : public peers::AppRunnerWindowTest
{
    void SetUp() override { startApp ({}); }

    bool consoleShown()
    {
        const auto t = juce::StringArray::fromTokens (app.ask ("shell").value_or (""), " ", "");
        return t[4] == "0" && t[7] == "1";
    }
};

TEST_F (DisplayPagesThroughRunner, ShowsTheFourDisplayPages)
{
    app.ask ("plug 30 1.6.0 VT2-SHOW");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press VT2-SHOW").value_or ("") == "press VT2-SHOW 1"; }, 30s));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleShown(); }, 30s)) << app.getTranscript().joinIntoString ("\n");

    EXPECT_EQ (app.ask ("mode 4").value_or (""), "mode 4");
    const std::pair<int, const char*> pages[] {
        { 7, "e2e-runner-brightness.png" }, { 9, "e2e-runner-metering.png" }, { 10, "e2e-runner-haptics.png" }, { 11, "e2e-runner-rec-button.png" }
    };

    for (const auto& [page, picture] : pages)
    {
        const auto command = "config 1 " + juce::String (page);
        EXPECT_EQ (app.ask (command).value_or (""), command);
        screenshot (picture);
    }
}
