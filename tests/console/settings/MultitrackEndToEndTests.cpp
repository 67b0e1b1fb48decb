// The multitrack and master processing pages in the application's main window, on a simulated
// main console over the simulated HID bus (under Xvfb): a confirmed USB change reaches the
// console once and the console, re-enumerated, is selected again on the multitrack page; the
// console's own changes show without a write back; the processing page opens the master dialog.

#include "console/settings/DeviceConfigWindow.h"

#include "console/processing/MasterProcPopup.h"
#include "console/settings/ConfigTypeSelectPanel.h"
#include "console/settings/MasterProcessingConfig.h"
#include "console/settings/MultitrackConfig.h"
#include "peers/AppRunnerFixtures.h"
#include "peers/SyncChanges.h"
#include "support/NeedsDisplay.h"
#include "ui/toolkit/dialogs/VLDialog.h"

#include <gtest/gtest.h>

namespace
{
    using namespace std::chrono_literals;
    namespace ids = ConsoleIds;

    int multitrackWritesOf (peers::SimulatedConsole& console, const juce::Identifier& id)
    {
        testsupport::runMessageLoopFor (300ms);
        return (int) peers::propertyChanges (console.getReceivedChanges(), id).size();
    }

    bool waitForMultitrack (const std::function<bool()>& condition) { return testsupport::runMessageLoopUntil (condition, 10s); }

    void setUpMultitrackConsole (peers::SimulatedConsole& console)
    {
        peers::putAtRest (console);
        console.setProperty ({ ids::SYSTEM }, -1, ids::systemFirmwareVersion, "1.6.0");
        console.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode, 0);
        console.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiBypass, false);
        console.setProperty ({ ids::OUTPUT }, -1, ids::recordingMultitrackMode, 0);
        console.setProperty ({ ids::OUTPUT }, -1, ids::recordingProcessingBypass, false);
    }

    /** The device configuration of the console, on that page of the output tab, as a user reaches it. */
    template <typename Page>
    Page& openOutputPage (testsupport::DeviceConfigWindow& f, peers::SimulatedConsole& console, ConfigButtonType type)
    {
        setUpMultitrackConsole (console);
        auto& panel = f.openConfiguration (console);
        testsupport::clickCentre (panel.getTab (0));
        testsupport::clickCentre (*panel.getSelector().findEntry (type));
        return dynamic_cast<Page&> (*panel.getPage (type));
    }
}

TEST (MultitrackEndToEnd, AConfirmedUsbChangeReachesTheConsoleOnceAndTheConsoleIsSelectedAgain)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    testsupport::DeviceConfigWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-MULTI"));
    auto& page = openOutputPage<MultitrackConfig> (f, console, ConfigButtonType::Multitrack);
    auto& panel = f.root().getDeviceConfigPanel();
    ASSERT_TRUE (page.isShowing());
    ASSERT_TRUE (page.getDestinationButton (2).isVisible());
    f.snapshot ("e2e-multitrack-recorder.png");

    testsupport::clickCentre (page.getDestinationButton (1));
    auto& usbOut = page.getUSBOutPanel();
    ASSERT_TRUE (usbOut.isShowing());

    // Off to pre-fader asks first; nothing is sent before "Apply".
    console.clearReceived();
    testsupport::clickCentre (*usbOut.getParts().buttons[1]);
    auto& dialog = panel.getApplyDialog();
    ASSERT_TRUE (waitForMultitrack ([&] { return dialog.isShowing(); }));
    EXPECT_EQ (dialog.component->getMessage(), "Apply this setting now?");
    EXPECT_EQ (dialog.component->getTitle(), "USB audio will be interrupted\nto apply this change.");
    EXPECT_EQ (multitrackWritesOf (console, ids::outputMultiMode), 0);
    f.snapshot ("e2e-multitrack-apply-dialog.png");

    testsupport::clickCentre (dialog.component->getFirstButton());
    ASSERT_TRUE (waitForMultitrack ([&] { return (int) console.getProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode) == 1; }));
    EXPECT_EQ (multitrackWritesOf (console, ids::outputMultiMode), 1);
    EXPECT_TRUE (waitForMultitrack ([&] { return usbOut.getParts().buttons[1]->isSelectedChoice() && usbOut.getParts().bypassSwitch.isVisible(); }));
    EXPECT_TRUE (f.main().configRequest.get().second);

    // The console re-enumerates with its new layout: it comes back selected, on this page.
    f.main().configTab.set (1);
    ASSERT_FALSE (page.isShowing());
    console.unplug();
    ASSERT_TRUE (waitForMultitrack ([&] { return f.engine->selectedDevice.get().id < 0; }));
    console.plug();
    ASSERT_TRUE (waitForMultitrack ([&] {
        const auto selected = f.engine->selectedDevice.get();
        return selected.id == console.getDeviceId() && f.session().getConsoleState (selected).synchronised.get() && page.isShowing();
    }));
    EXPECT_FALSE (f.main().configRequest.get().second);
    EXPECT_EQ (panel.pageProperty.get(), (int) ConfigButtonType::Multitrack);

    // The console's own changes show at once and are not sent back.
    testsupport::clickCentre (page.getDestinationButton (0));
    console.clearReceived();
    console.setProperty ({ ids::OUTPUT }, -1, ids::recordingMultitrackMode, 2);
    console.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiBypass, true);
    auto& recorder = page.getRecorderPanel().getParts();
    EXPECT_TRUE (waitForMultitrack ([&] { return recorder.buttons[2]->isSelectedChoice() && usbOut.getParts().bypassSwitch.isActive(); }));
    EXPECT_EQ (multitrackWritesOf (console, ids::recordingMultitrackMode) + multitrackWritesOf (console, ids::outputMultiBypass), 0);
    f.snapshot ("e2e-multitrack-recorder-post.png");
}

TEST (MultitrackEndToEnd, AQuestionLeftOpenClosesWhenAnotherConsoleIsSelectedAndWritesNothingToIt)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // Both questions: the output's (off to pre-fader) and the input's (expanded to standard,
    // whose "Apply" also frees the channels of the extended inputs).
    for (bool input : { false, true })
    {
        SCOPED_TRACE (input ? "input" : "output");
        testsupport::DeviceConfigWindow f;
        peers::SimulatedConsole first (f.bus, peers::consoleOptions (0x30, "VT2-FIRST"));
        peers::SimulatedConsole next (f.bus, peers::consoleOptions (0x30, "VT2-NEXT"));
        setUpMultitrackConsole (next);
        next.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode, 4);

        auto& page = openOutputPage<MultitrackConfig> (f, first, ConfigButtonType::Multitrack);
        auto& dialog = f.root().getDeviceConfigPanel().getApplyDialog();

        if (input)
        {
            first.setProperty ({ ids::OUTPUT }, -1, ids::outputMultiMode, 4);
            testsupport::clickCentre (page.getDestinationButton (2));
            ASSERT_TRUE (waitForMultitrack ([&] { return page.getUSBInPanel().getStandardButton().isShowing(); }));
            testsupport::clickCentre (page.getUSBInPanel().getStandardButton());
        }
        else
        {
            testsupport::clickCentre (page.getDestinationButton (1));
            testsupport::clickCentre (*page.getUSBOutPanel().getParts().buttons[1]);
        }

        ASSERT_TRUE (waitForMultitrack ([&] { return dialog.isShowing(); }));
        auto& apply = dialog.component->getFirstButton();
        next.clearReceived();
        first.clearReceived();

        ASSERT_TRUE (f.pressTileAndWait (next));
        EXPECT_FALSE (dialog.isVisible());

        // An answer that still came (a click queued before the switch) goes nowhere.
        apply.triggerClick();
        EXPECT_EQ (multitrackWritesOf (next, ids::outputMultiMode), 0);
        EXPECT_EQ (multitrackWritesOf (next, ids::channelInputSource), 0);
        EXPECT_EQ (multitrackWritesOf (first, ids::outputMultiMode), 0);
        EXPECT_FALSE (f.main().configRequest.get().second);
    }
}

TEST (MultitrackEndToEnd, OutputDelayOnTheProcessingPageOpensTheMasterDialogOnTheDelay)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    testsupport::DeviceConfigWindow f;
    peers::SimulatedConsole console (f.bus, peers::consoleOptions (0x30, "VT2-PROC"));
    auto& page = openOutputPage<MasterProcessingConfig> (f, console, ConfigButtonType::Processing);
    auto& panel = f.root().getDeviceConfigPanel();
    ASSERT_TRUE (page.isShowing());
    f.snapshot ("e2e-master-processing-page.png");

    auto& dialog = panel.getMasterProcPopup();
    testsupport::clickCentre (page.getDelayButton());
    ASSERT_TRUE (waitForMultitrack ([&] { return dialog.isShowing(); }));
    EXPECT_EQ (dialog.procType.get(), MasterProcType::outputDelay);
    EXPECT_TRUE (dialog.getContent().delayControls.isShowing());
    EXPECT_FALSE (f.root().settingsAccessible.get());
    EXPECT_FALSE (page.getDelayButton().isAccessible());
    f.snapshot ("e2e-master-processing-delay.png");
}

// The real application through the runner: the two pages as the screen shows them.
struct MultitrackThroughRunner : public peers::AppRunnerWindowTest
{
    void SetUp() override { startApp ({}); }

    bool consoleShown()
    {
        const auto t = juce::StringArray::fromTokens (app.ask ("shell").value_or (""), " ", "");
        return t[4] == "0" && t[7] == "1";
    }
};

TEST_F (MultitrackThroughRunner, ShowsTheMultitrackAndProcessingPages)
{
    app.ask ("plug 30 1.6.0 VT2-RUN");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return app.ask ("press VT2-RUN").value_or ("") == "press VT2-RUN 1"; }, std::chrono::seconds (30)));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleShown(); }, std::chrono::seconds (30))) << app.getTranscript().joinIntoString ("\n");

    EXPECT_EQ (app.ask ("mode 4").value_or (""), "mode 4");
    EXPECT_EQ (app.ask ("config 0 5").value_or (""), "config 0 5");
    screenshot ("e2e-runner-multitrack.png");
    EXPECT_EQ (app.ask ("config 0 6").value_or (""), "config 0 6");
    screenshot ("e2e-runner-master-processing.png");
}
