// The calling window in the application's main window, on a simulated main console over the
// simulated HID bus (under Xvfb): what the user sees and what the console receives.

#include "console/calling/ManualCallingClock.h"

#include "app/MainComponent.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/calling/SIPConfigHome.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/ChanConfigPopup.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "model/SyncSignal.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using namespace std::chrono_literals;
using SIPUtils::SIPConfigNav;
using SIPUtils::SlotState;
using Stack = std::deque<SIPConfigNav>;

namespace
{
    /** A main console (product 0x30) selected in the application's window and synchronised:
        channel 1 is selected and carries call slot 0's source (Ringlo 1, source 16), whose
        input names slot 0; the console allows hosting. */
    struct CallingOnTheConsole : public ::testing::Test
    {
        CallingOnTheConsole()
        {
            peers::SimulatedConsole::Options options;
            options.serialNumber = "VT2-CALLS";
            console = std::make_unique<peers::SimulatedConsole> (f.bus, options);

            for (int c = 0; c < 9; ++c)
                console->setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c == 1 ? 16 : c);

            for (int s = 0; s < 19; ++s)
                console->setProperty ({ ids::INPUTSOURCE }, s, ids::inputSipCallSlot, s >= 16 ? s - 16 : -1);

            for (int slot = 0; slot < 3; ++slot)
                console->setProperty ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Idle");

            console->setProperty ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallAddress, "zorv:QX7T2M");
            console->setProperty ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 1);
            console->setProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingToggleEnabled, true);
            // No call is ringing.
            console->setProperty ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, SyncSignalRecord { "", false }.serialise());
            f.start();
        }

        ~CallingOnTheConsole() override
        {
            display.reset();
            f.window.reset();
        }

        MainComponent& openWindow()
        {
            main = &f.showWindow();
            f.window->setVisible (true);
            key = { console->getDeviceId(), DeviceKind::mainConsole };
            f.engine->selectedDevice.set (key);
            auto& state = f.session().getConsoleState (key);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return state.treeReady.get(); }, 10s));
            f.engine->uiMode.set (VLT2UIMode (1));
            EXPECT_TRUE (settle ([&] { return tile (0).slotState.get() == SlotState::Ready; }));
            return *main;
        }

        /** The calling display of the selected channel, hosted alone, with the console's
            record of slot 0's source as its input. */
        SIPCallingDisplay& showDisplay()
        {
            display = std::make_unique<SIPCallingDisplay> (&f.session().getSyncClient(), main->sipConfigNavigation,
                                                           popup().visibilityRequest, f.session().getConsoleMixer (key).channels[16]);
            display->setSize (360, 420);
            return *display;
        }

        SIPConfigPopup& popup() { return main->getSipConfigPopup(); }
        RingloSlot& tile (int slot) { return popup().getPanel().getHomePage().getSlot (slot); }

        bool settle (std::function<bool()> condition) { return testsupport::runMessageLoopUntil (std::move (condition), 5s); }

        /** The console sets a value, as its calling engine or its user would. */
        void consoleSets (const SyncTreePath& path, int position, const juce::Identifier& property, const juce::var& value)
        {
            console->setProperty (path, position, property, value);
        }

        /** The changes of a property the console received since the last clear. */
        std::vector<peers::PropertyChange> received (const juce::Identifier& property)
        {
            return peers::propertyChanges (console->getReceivedChanges(), property);
        }

        static juce::var eventValue (const peers::PropertyChange& change)
        {
            return SyncSignalRecord::decode (change.value).signalValue;
        }

        ManualCallingClock clock;
        peers::MainWindowOnSimulatedBus f;
        std::unique_ptr<peers::SimulatedConsole> console;
        MainComponent* main = nullptr;
        DeviceUID key;
        std::unique_ptr<SIPCallingDisplay> display;
    };
}

TEST_F (CallingOnTheConsole, AReadyTileOpensMakeACallAndBackLeavesForTheSelectedChannel)
{
    auto& m = openWindow();
    auto& window = popup();
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (311, 0, 889, 649));
    EXPECT_EQ (window.getPanel().getFaderAssignVariant(), SIPConfigComp::FaderAssignVariant::mainConsole);

    std::vector<int> channels;
    sigslot::scoped_connection c = m.channelConfigRequested.connect ([&] (int channel) { channels.push_back (channel); });

    SIPUtils::resetSipConfigNavigation (m.sipConfigNavigation);
    window.visibilityRequest (true);
    ASSERT_TRUE (window.isShowing());
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-main-window-calling-home.png");

    tile (0).getButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return m.sipConfigNavigation.get().size() == 2; }));
    EXPECT_EQ (m.sipConfigIndex.get(), 0);
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));
    EXPECT_FALSE (window.getPanel().getHomePage().isVisible());

    // Escape, sent to the focused back arrow as the window would, closes nothing.
    window.getPanel().getBackButton().grabKeyboardFocus();
    f.window->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    testsupport::drainMessageLoop();
    EXPECT_TRUE (window.isVisible());

    // Back to [Home], then out: the window hides and the selected channel is asked for.
    window.getPanel().getBackButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return m.sipConfigNavigation.get().size() == 1; }));
    EXPECT_TRUE (window.getPanel().getHomePage().isVisible());
    window.getPanel().getBackButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! window.isVisible(); }));
    EXPECT_TRUE (m.sipConfigNavigation.get().empty());
    EXPECT_EQ (channels, std::vector<int> { 1 });

    // With no channel selected nothing is asked for.
    consoleSets ({ ids::SYSTEM }, -1, ids::systemChannelSelected, -1);
    ASSERT_TRUE (settle ([&] { return f.engine->selectedDevice.get() == key && m.getPropertyEngine().currentChannel->systemChannelSelected.getValue() == -1; }));
    SIPUtils::resetSipConfigNavigation (m.sipConfigNavigation);
    window.visibilityRequest (true);
    window.getPanel().getBackButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! window.isVisible(); }));
    testsupport::drainMessageLoop();
    EXPECT_EQ (channels, std::vector<int> { 1 });
}

TEST_F (CallingOnTheConsole, AStreamerConsoleHasNoFaderPage)
{
    peers::SimulatedConsole::Options options;
    options.productId = 0x38;
    options.serialNumber = "PLK-CALLS";
    peers::SimulatedConsole streamer (f.bus, options);
    auto& m = openWindow();
    auto& panel = popup().getPanel();
    EXPECT_EQ (panel.getFaderAssignVariant(), SIPConfigComp::FaderAssignVariant::mainConsole);

    const DeviceUID streamerKey { streamer.getDeviceId(), DeviceKind::streamerConsole };
    ASSERT_TRUE (settle ([&] { return f.engine->hidDevices->getDeviceInfo (streamerKey.id).has_value(); }));
    f.engine->selectedDevice.set (streamerKey);
    EXPECT_EQ (panel.getFaderAssignVariant(), SIPConfigComp::FaderAssignVariant::none);

    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::FaderAssign });
    EXPECT_EQ (panel.getPage (SIPConfigNav::FaderAssign), nullptr);
    EXPECT_FALSE (panel.getHomePage().isVisible());

    f.engine->selectedDevice.set (key);
    EXPECT_EQ (panel.getFaderAssignVariant(), SIPConfigComp::FaderAssignVariant::mainConsole);

    // Two consoles bring the session's alert; it is dismissed as the user would.
    ASSERT_TRUE (settle ([&] { return m.getMultipleDevicesAlert() != nullptr; }));
    m.getMultipleDevicesAlert()->exitModalState (0);
    ASSERT_TRUE (settle ([&] { return m.getMultipleDevicesAlert() == nullptr; }));
}

TEST_F (CallingOnTheConsole, ConnectingAnimatesTileAndDisplayAndCancelReachesTheConsoleOnce)
{
    openWindow();
    auto& shown = showDisplay();
    EXPECT_EQ (shown.getBoundSlot(), 0);

    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, R"({"state":"Connecting"})");
    ASSERT_TRUE (settle ([&] { return tile (0).slotState.get() == SlotState::Connecting && shown.slotState.get() == SlotState::Connecting; }));

    clock.advance (SIPUtils::connectingTickMs);
    EXPECT_EQ (tile (0).getStatusCaption().getText(), "QX7T2M\nConnecting...");
    EXPECT_EQ (shown.getCaption().getText(), "QX7T2M\nConnecting...");
    clock.advance (2 * SIPUtils::connectingTickMs);
    SIPUtils::resetSipConfigNavigation (main->sipConfigNavigation);
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-connecting.png");

    console->clearReceived();
    ASSERT_TRUE (tile (0).getButton().isVisible());
    EXPECT_EQ (tile (0).getButton().getCaption().getText(), "Cancel");
    tile (0).getButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return received (ids::sipSlotCallDisconnect).size() == 1 && received (ids::sipOutgoingCallDetails).size() == 1; }));

    // Nothing more follows.
    testsupport::runMessageLoopFor (300ms);
    const auto cancels = received (ids::sipOutgoingCallDetails);
    const auto disconnects = received (ids::sipSlotCallDisconnect);
    ASSERT_EQ (cancels.size(), 1u);
    ASSERT_EQ (disconnects.size(), 1u);
    EXPECT_EQ (eventValue (cancels[0]).toString(), "");
    EXPECT_TRUE ((bool) eventValue (disconnects[0]));
}

TEST_F (CallingOnTheConsole, ARejectedCallShowsItsFailureForTwoSecondsAndIsClearedOnceUnlessANewCallStarted)
{
    openWindow();
    auto& shown = showDisplay();
    const juce::String rejected = R"({"state":"Idle","reason":"486 Rejected"})";

    console->clearReceived();
    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, rejected);
    ASSERT_TRUE (settle ([&] { return shown.slotState.get() == SlotState::FailedHostRejected; }));
    EXPECT_EQ (shown.getCaption().getText(), "Call failed: Host rejected");
    EXPECT_EQ (tile (0).getStatusCaption().getText(), "Call failed: Host rejected");
    testsupport::renderToPng (shown, "calling-main-window-display-rejected.png");

    clock.advance (SIPUtils::failureShownMs - 1);
    testsupport::runMessageLoopFor (100ms);
    EXPECT_TRUE (received (ids::sipSlotCallState).empty());
    EXPECT_EQ (shown.slotState.get(), SlotState::FailedHostRejected);

    clock.advance (1);
    ASSERT_TRUE (settle ([&] { return console->getProperty ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState).toString() != rejected; }));
    testsupport::runMessageLoopFor (300ms);
    const auto clears = received (ids::sipSlotCallState);
    ASSERT_EQ (clears.size(), 1u);
    EXPECT_EQ (clears[0].value.toString(), R"({"state":"Idle","reason":""})");
    EXPECT_EQ (shown.slotState.get(), SlotState::Ready);
    EXPECT_EQ (tile (0).slotState.get(), SlotState::Ready);
    EXPECT_EQ (tile (0).getButton().getCaption().getText(), "Ready\nMake a Call");

    // A call set up within the two seconds: its "Connecting" stays on the console.
    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, R"({"state":"Idle","reason":"408 Request Timeout"})");
    ASSERT_TRUE (settle ([&] { return shown.slotState.get() == SlotState::FailedHostOffline; }));
    clock.advance (1000);
    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, "Connecting");
    ASSERT_TRUE (settle ([&] { return shown.slotState.get() == SlotState::Connecting; }));
    console->clearReceived();
    clock.advance (SIPUtils::failureShownMs);
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (received (ids::sipSlotCallState).empty());
    EXPECT_EQ (console->getProperty ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState).toString(), "Connecting");
    EXPECT_EQ (shown.slotState.get(), SlotState::Connecting);
    EXPECT_EQ (tile (0).slotState.get(), SlotState::Connecting);
}

TEST_F (CallingOnTheConsole, AChangeOfTheSelectedChannelOrItsSourceClosesAndResetsTheWindow)
{
    auto& m = openWindow();
    auto& window = popup();

    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    window.visibilityRequest (true);
    consoleSets ({ ids::SYSTEM }, -1, ids::systemChannelSelected, 2);
    ASSERT_TRUE (settle ([&] { return ! window.isVisible(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));

    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::Hosting });
    window.visibilityRequest (true);
    consoleSets ({ ids::CHANNEL }, 2, ids::channelInputSource, 17);
    ASSERT_TRUE (settle ([&] { return ! window.isVisible(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingOnTheConsole, AnIncomingCallOpensTheWindowOverTheChannelWindowAndOtherPagesCloseIt)
{
    // A notice already waiting when the console attaches opens the window too.
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails,
                 SyncSignalRecord { R"({"id":"7","peername":"Studio B"})", true }.serialise());
    auto& m = openWindow();
    auto& window = popup();
    ASSERT_TRUE (settle ([&] { return window.isVisible(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall }));

    // Another page closes it and keeps the stack.
    f.engine->uiMode.set (VLT2UIMode (4));
    EXPECT_FALSE (window.isVisible());
    EXPECT_EQ (m.sipConfigNavigation.get().size(), 2u);
    f.engine->uiMode.set (VLT2UIMode (1));

    // Over the channel window, on top of the pages left open.
    m.channelConfigRequested (1);
    ASSERT_TRUE (m.getChannelConfigWindow().isVisible());
    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails,
                 SyncSignalRecord { R"({"id":"8","peeruri":"zorv:AB12CD"})", false }.serialise());
    ASSERT_TRUE (settle ([&] { return window.isVisible(); }));
    EXPECT_FALSE (m.getChannelConfigWindow().isVisible());
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::IncomingCall }));

    // An empty notice does nothing.
    window.visibilityRequest (false);
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, SyncSignalRecord { "", true }.serialise());
    testsupport::runMessageLoopFor (200ms);
    EXPECT_FALSE (window.isVisible());
}
