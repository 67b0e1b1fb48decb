// The calling window in the application's main window, on a simulated main console over the
// simulated HID bus (under Xvfb): what the user sees and what the console receives.

#include "console/calling/ManualCallingClock.h"

#include "app/MainComponent.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "console/calling/SIPBookEntryPage.h"
#include "console/calling/SIPCallRatingPopup.h"
#include "console/calling/SIPCallingDisplay.h"
#include "console/calling/SIPConfigHome.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/calling/SIPEnterCode.h"
#include "console/calling/SIPFaderAssign.h"
#include "console/calling/SIPHostControl.h"
#include "console/calling/SIPHostingPage.h"
#include "console/calling/SIPIncomingCall.h"
#include "console/calling/SIPMakeACall.h"
#include "console/ChanConfigPopup.h"
#include "console/VlT2Settings.h"
#include "console/setup/AudioSetupPanel.h"
#include "console/setup/ChanStrip.h"
#include "console/processing/page/SourceProcessing.h"
#include "engine/CorvanePropertyEngine.h"
#include "model/ConsoleState.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "model/SyncSignal.h"
#include "peers/MainWindowOnSimulatedBus.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "transport/sync/SyncMultiClient.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "support/NeedsDisplay.h"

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
        explicit CallingOnTheConsole (int phoneBookEntries = 16, std::uint16_t productId = 0x30)
        {
            peers::SimulatedConsole::Options options;
            options.productId = productId;
            options.serialNumber = "VT2-CALLS";
            options.shape = peers::ConsoleTreeShape::forProduct (options.productId);
            options.shape->phoneBookEntries = phoneBookEntries;
            console = std::make_unique<peers::SimulatedConsole> (f.bus, options);

            for (int c = 0; c < 9; ++c)
                console->setProperty ({ ids::CHANNEL }, c, ids::channelInputSource, c == 1 ? 16 : c);

            for (int s = 0; s < 19; ++s)
                console->setProperty ({ ids::INPUTSOURCE }, s, ids::inputSipCallSlot, s >= 16 ? s - 16 : -1);

            for (int slot = 0; slot < 3; ++slot)
            {
                console->setProperty ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Idle");
                console->setProperty ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallIsHost, false);
            }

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

        /** Selects the console and waits for its tree; slot 1's tile then shows the state given. */
        MainComponent& openWindow (SlotState firstTile = SlotState::Ready)
        {
            main = &f.showWindow();
            f.window->setVisible (true);
            key = { console->getDeviceId(), console->getProductId() == 0x30 ? DeviceKind::mainConsole : DeviceKind::compactConsole };
            f.engine->selectedDevice.set (key);
            auto& state = f.session().getConsoleState (key);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return state.synchronised.get(); }, 30s));
            f.engine->uiMode.set (VLT2UIMode (1));
            EXPECT_TRUE (settle ([&] { return tile (0).slotState.get() == firstTile; }));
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

        SIPConfigPopup& popup() { return main->getPopUps().get<SIPConfigPopup>(); }
        RingloSlot& tile (int slot) { return popup().getPanel().getHomePage().getSlot (slot); }

        // Generous: what it waits for comes in well under a second alone, but a sanitizer
        // build on a machine kept busy has taken more than five.
        bool settle (std::function<bool()> condition) { return testsupport::runMessageLoopUntil (std::move (condition), 30s); }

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

        /** The console announces a call (each notice a new event, as the console sends it). */
        void announce (const juce::String& notice)
        {
            noticeToggle = ! noticeToggle;
            consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, SyncSignalRecord { notice, noticeToggle }.serialise());
        }

        /** The texts of the event changes the console received, in order. */
        std::vector<juce::String> receivedEvents (const juce::Identifier& property)
        {
            std::vector<juce::String> texts;

            for (auto& change : received (property))
                texts.push_back (eventValue (change).toString());

            return texts;
        }

        /** The order in which the console received changes of these properties, by name. */
        std::vector<juce::String> receivedOrder (std::initializer_list<juce::Identifier> properties)
        {
            std::vector<juce::String> names;

            for (auto& change : peers::propertyChanges (console->getReceivedChanges()))
                for (auto& p : properties)
                    if (change.property == p.toString())
                        names.push_back (change.property);

            return names;
        }

        template <typename Page>
        Page& page (SIPConfigNav id)
        {
            auto* shown = dynamic_cast<Page*> (popup().getPanel().getPage (id));
            jassert (shown != nullptr);
            return *shown;
        }

        SIPIncomingCall& incomingPage() { return page<SIPIncomingCall> (SIPConfigNav::IncomingCall); }
        SIPIncomingSlotAssign& slotPage() { return page<SIPIncomingSlotAssign> (SIPConfigNav::IncomingSlotAssign); }
        SIPReplaceSlot& replacePage() { return page<SIPReplaceSlot> (SIPConfigNav::ReplaceSlot); }

        /** The console rings (with call 17 from Ann unless told) and the user accepts: the
            slot choice shows. */
        void ringAndAccept (const juce::String& notice = R"({"id":"17","peername":"Ann"})")
        {
            announce (notice);
            ASSERT_TRUE (settle ([&] { return popup().isVisible() && incomingPage().isVisible(); }));
            incomingPage().getAcceptButton().triggerClick();
            ASSERT_TRUE (settle ([&] { return slotPage().isVisible(); }));
        }

        /** The console's message that deletes a node, exactly as its synchroniser words it. */
        void consoleRemoves (const SyncTreePath& path, int position)
        {
            struct Recorder : public juce::ValueTreeSynchroniser
            {
                using juce::ValueTreeSynchroniser::ValueTreeSynchroniser;
                void stateChanged (const void* data, size_t size) override { message = juce::MemoryBlock (data, size); }
                juce::MemoryBlock message;
            };

            auto tree = console->copyTree();
            Recorder recorder (tree);
            auto parent = findParentByPath (path, tree);
            parent.removeChild (findChildWithIndex (parent, path.back(), position), nullptr);
            console->sendMessage (recorder.message);
        }

        bool noticeToggle = false;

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    VELMARO_SKIP_WITHOUT_DISPLAY();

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
    ASSERT_TRUE (m.getPopUps().get<ChanConfigPopup>().isVisible());
    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails,
                 SyncSignalRecord { R"({"id":"8","peeruri":"zorv:AB12CD"})", false }.serialise());
    ASSERT_TRUE (settle ([&] { return window.isVisible(); }));
    EXPECT_FALSE (m.getPopUps().get<ChanConfigPopup>().isVisible());
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall, SIPConfigNav::IncomingCall }));

    // An empty notice does nothing.
    window.visibilityRequest (false);
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipIncomingCallDetails, SyncSignalRecord { "", true }.serialise());
    testsupport::runMessageLoopFor (200ms);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (CallingOnTheConsole, AnAcceptedCallGoesIntoAReadySlotOnceAndTheWindowCloses)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto& m = openWindow();
    announce (R"({"id":"17","peername":"Ann"})");
    ASSERT_TRUE (settle ([&] { return popup().isVisible() && incomingPage().getCallerText() == "Ann"; }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall }));
    EXPECT_TRUE (incomingPage().isVisible());
    EXPECT_EQ (incomingPage().getCallId(), 17);
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-main-window-incoming.png");

    incomingPage().getAcceptButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return slotPage().isVisible(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign }));
    EXPECT_EQ (slotPage().getStatusText (0), "Ready");
    EXPECT_EQ (slotPage().getCallerText(), "Ann");
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-main-window-slot-choice.png");

    console->clearReceived();
    slotPage().getSlotButton (0).triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && received (ids::sipSlotCallIsHost).size() == 1; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":17,"sip_slot":0})" });
    const auto host = received (ids::sipSlotCallIsHost);
    ASSERT_EQ (host.size(), 1u);
    EXPECT_TRUE ((bool) host[0].value);
    EXPECT_TRUE ((bool) console->getProperty ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallIsHost));
    EXPECT_FALSE ((bool) console->getProperty ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallIsHost));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
    EXPECT_EQ (m.sipConfigIndex.get(), -1);
}

TEST_F (CallingOnTheConsole, DecliningRefusesTheCallOnceAndClosesTheWindow)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto& m = openWindow();
    announce (R"({"id":"17","peername":"Ann"})");
    ASSERT_TRUE (settle ([&] { return popup().isVisible() && incomingPage().getCallId() == 17; }));

    console->clearReceived();
    incomingPage().getDeclineButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && ! received (ids::sipIncomingCallAccept).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":17,"sip_slot":-1})" });
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));

    // "Drop" on the slot choice refuses the next call the same way.
    ringAndAccept (R"({"id":"18","peeruri":"zorv:AB12CD"})");
    EXPECT_EQ (slotPage().getCallerText(), "AB12CD");
    console->clearReceived();
    slotPage().getDropButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && ! received (ids::sipIncomingCallAccept).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":18,"sip_slot":-1})" });
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingOnTheConsole, ABusySlotOffersToReplaceItsCallWhichIsEndedBeforeTheNewOneIsAccepted)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    consoleSets ({ ids::CHANNEL }, 5, ids::channelInputSource, 17);
    auto& m = openWindow();
    ringAndAccept();

    for (const auto* state : { "Connecting", R"({"state":"Active"})", "Expiring" })
    {
        consoleSets ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallState, state);
        ASSERT_TRUE (settle ([&] { return slotPage().getStatusText (1) == "Call Active"; })) << state;
        EXPECT_EQ (slotPage().getSlotButton (1).getTopColour(), getColour (264)) << state;
        consoleSets ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallState, "Idle");
        ASSERT_TRUE (settle ([&] { return slotPage().getStatusText (1) == "Ready"; })) << state;
    }

    consoleSets ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallState, "Active");
    ASSERT_TRUE (settle ([&] { return slotPage().getStatusText (1) == "Call Active"; }));
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-slot-choice-active.png");

    // Back from the replace page returns to the choice.
    slotPage().getSlotButton (1).triggerClick();
    ASSERT_TRUE (settle ([&] { return replacePage().isVisible(); }));
    EXPECT_EQ (m.sipConfigIndex.get(), 1);
    EXPECT_EQ (replacePage().buildText().getText(), "Ringlo slot 2 is active.\nDisconnect and replace with Ann");
    replacePage().getBackButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return slotPage().isVisible(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::IncomingCall, SIPConfigNav::IncomingSlotAssign }));

    slotPage().getSlotButton (1).triggerClick();
    ASSERT_TRUE (settle ([&] { return replacePage().isVisible(); }));
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-main-window-replace.png");

    const auto disconnectOf = [&] (int slot) { return console->getProperty ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallDisconnect); };
    const auto slot0Before = disconnectOf (0);
    const auto slot1Before = disconnectOf (1);
    console->clearReceived();
    replacePage().getReplaceButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return received (ids::sipSlotCallIsHost).size() == 1; }));
    testsupport::runMessageLoopFor (300ms);

    const auto disconnects = received (ids::sipSlotCallDisconnect);
    ASSERT_EQ (disconnects.size(), 1u);
    EXPECT_TRUE ((bool) eventValue (disconnects[0]));
    EXPECT_NE (disconnectOf (1), slot1Before);
    EXPECT_TRUE ((bool) SyncSignalRecord::decode (disconnectOf (1)).signalValue);
    EXPECT_EQ (disconnectOf (0), slot0Before);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":17,"sip_slot":1})" });
    EXPECT_EQ (receivedOrder ({ ids::sipSlotCallDisconnect, ids::sipIncomingCallAccept }),
               (std::vector<juce::String> { ids::sipSlotCallDisconnect.toString(), ids::sipIncomingCallAccept.toString() }));
    EXPECT_TRUE ((bool) console->getProperty ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallIsHost));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingOnTheConsole, SlotsOnNoChannelLeadToFaderAssignmentUntilTheConsoleAssignsOne)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    consoleSets ({ ids::CHANNEL }, 1, ids::channelInputSource, 1);
    auto& m = openWindow (SlotState::NotAssigned);
    ringAndAccept();

    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ (slotPage().getStatusText (slot), "Unavailable") << slot;
        EXPECT_EQ (slotPage().getSlotButton (slot).getBottomColour(), getColour (266).withAlpha ((juce::uint8) 0x4C)) << slot;
    }

    testsupport::renderToPng (popup().getPanel(), "calling-main-window-slot-choice-unavailable.png");

    for (int slot = 0; slot < 3; ++slot)
    {
        slotPage().getSlotButton (slot).triggerClick();
        ASSERT_TRUE (settle ([&] { return m.sipConfigNavigation.get().back() == SIPConfigNav::FaderAssign; })) << slot;
        EXPECT_EQ (m.sipConfigIndex.get(), slot);
        EXPECT_FALSE (slotPage().isVisible());
        popup().getPanel().getBackButton().triggerClick();
        ASSERT_TRUE (settle ([&] { return slotPage().isVisible(); })) << slot;
    }

    // The console puts Ringlo 2 on channel 5 while the choice shows: button 2 is ready at once
    // and accepts into slot 1.
    console->clearReceived();
    consoleSets ({ ids::CHANNEL }, 4, ids::channelInputSource, 17);
    ASSERT_TRUE (settle ([&] { return slotPage().getStatusText (1) == "Ready"; }));
    EXPECT_EQ (slotPage().getStatusText (0), "Unavailable");
    EXPECT_EQ (slotPage().getStatusText (2), "Unavailable");
    EXPECT_EQ (slotPage().getSlotButton (1).getTopColour(), getColour (262));

    slotPage().getSlotButton (1).triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && received (ids::sipSlotCallIsHost).size() == 1; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":17,"sip_slot":1})" });
    EXPECT_TRUE ((bool) console->getProperty ({ ids::SIPCALLSLOTS }, 1, ids::sipSlotCallIsHost));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
}

TEST_F (CallingOnTheConsole, AssignToFaderPutsTheSlotOnTheChosenStripWithoutTouchingARingingCall)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // Ringlo 1 is on channel 2 (index 1); Ringlo 2 and 3 are on no channel, and a call rings.
    auto& m = openWindow();
    announce (R"({"id":"17","peername":"Ann"})");
    ASSERT_TRUE (settle ([&] { return popup().isVisible() && m.sipConfigNavigation.get().back() == SIPConfigNav::IncomingCall; }));
    std::vector<int> channelWindows;
    sigslot::scoped_connection c = m.channelConfigRequested.connect ([&] (int channel) { channelWindows.push_back (channel); });
    // The user leaves the ringing call for the home page.
    SIPUtils::resetSipConfigNavigation (m.sipConfigNavigation);
    ASSERT_TRUE (settle ([&] { return tile (1).slotState.get() == SlotState::NotAssigned && popup().isShowing(); }));

    tile (1).getButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return m.sipConfigNavigation.get().back() == SIPConfigNav::FaderAssign; }));
    EXPECT_EQ (m.sipConfigIndex.get(), 1);
    auto& page = dynamic_cast<SIPFaderAssign&> (*popup().getPanel().getPage (SIPConfigNav::FaderAssign));
    EXPECT_TRUE (page.isShowing());
    EXPECT_TRUE (page.getHeading().getText().endsWith ("Ringlo 2"));

    console->clearReceived();
    page.getTile (4).triggerClick();
    page.getReassignButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && (int) console->getProperty ({ ids::CHANNEL }, 4, ids::channelInputSource) == 17; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_TRUE (receivedEvents (ids::sipIncomingCallAccept).empty()) << "the ringing call is still the user's to answer";
    EXPECT_TRUE (channelWindows.empty());
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));

    // The audio setup page shows it on channel 5's strip, and slot 2 is ready.
    auto& root = dynamic_cast<VlT2Settings&> (*m.getRightPanel().getSettingsPage().getPage (&SettingsModelPages::vlT2));
    auto* strip = root.getAudioSetupPanel()->getStrip (4);
    ASSERT_NE (strip, nullptr);
    EXPECT_TRUE (settle ([&] { return strip->getSource() == 17 && tile (1).slotState.get() == SlotState::Ready; }));
    EXPECT_TRUE (strip->isShowing());
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-assign-to-fader-strip.png");
}

TEST_F (CallingOnTheConsole, ACodeTypedOnTheCodePageIsDialledOnTheChosenSlot)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    consoleSets ({ ids::CHANNEL }, 5, ids::channelInputSource, 17);
    auto& m = openWindow();
    ASSERT_TRUE (settle ([&] { return tile (1).slotState.get() == SlotState::Ready; }));
    SIPUtils::resetSipConfigNavigation (m.sipConfigNavigation);
    popup().visibilityRequest (true);

    tile (1).getButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return page<SIPMakeACall> (SIPConfigNav::MakeACall).isVisible(); }));
    EXPECT_EQ (m.sipConfigIndex.get(), 1);
    page<SIPMakeACall> (SIPConfigNav::MakeACall).getCodeButton().triggerClick();
    auto& codePage = page<SIPEnterCode> (SIPConfigNav::EnterCode);
    ASSERT_TRUE (settle ([&] { return codePage.isVisible() && codePage.getCodeField().getCurrentTextEditor() != nullptr; }));

    // Typed on the keyboard: the field's editor has the focus without a click.
    auto* peer = f.window->getPeer();
    for (auto c : juce::String ("ab1 2-cdE"))
        peer->handleKeyPress (juce::KeyPress (0, {}, c));

    ASSERT_NE (codePage.getCodeField().getCurrentTextEditor(), nullptr);
    EXPECT_EQ (codePage.getCodeField().getCurrentTextEditor()->getText(), "ab12cd");
    // Drawn without running the message loop: tests in other processes share the display,
    // and a window of theirs taking the focus meanwhile would close the field's editor.
    testsupport::renderToPng (*f.window, "calling-main-window-enter-code.png");

    console->clearReceived();
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (settle ([&] { return received (ids::sipOutgoingCallDetails).size() == 1; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (receivedEvents (ids::sipOutgoingCallDetails), std::vector<juce::String> { R"({"dest":"zorv:AB12CD","sip_slot":1})" });
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
    EXPECT_TRUE (popup().getPanel().getHomePage().isVisible());
    EXPECT_EQ (codePage.getCodeField().getCurrentTextEditor(), nullptr);
}

TEST_F (CallingOnTheConsole, TheHostingPageShowsTheConsolesCodeAndTurnsHostingOffOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    consoleSets ({ ids::SIPCALLING }, -1, ids::sipZorvCode, "AB12CD");
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, true);
    auto& m = openWindow();
    SIPUtils::resetSipConfigNavigation (m.sipConfigNavigation);
    popup().visibilityRequest (true);

    popup().getPanel().getHomePage().getHostingButton().triggerClick();
    auto& hosting = page<SIPHostingPage> (SIPConfigNav::Hosting);
    ASSERT_TRUE (settle ([&] { return hosting.isShowing() && hosting.getCodeLabel().getText() == "AB12CD"; }));
    EXPECT_TRUE (hosting.getCodeLabel().isVisible());
    EXPECT_NE (hosting.getQrDrawable(), nullptr);
    EXPECT_EQ (hosting.getHostingButton().getAttributedText().getText(), "Turn Off Hosting");
    testsupport::renderToPng (*f.window, "calling-main-window-hosting.png");

    console->clearReceived();
    hosting.getHostingButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return received (ids::sipCallHostingEnabled).size() == 1; }));
    testsupport::runMessageLoopFor (300ms);
    const auto changes = received (ids::sipCallHostingEnabled);
    ASSERT_EQ (changes.size(), 1u);
    EXPECT_FALSE ((bool) changes.front().value);
    EXPECT_TRUE (settle ([&] { return hosting.getOffNoticeLabel().isVisible(); }));
}

TEST_F (CallingOnTheConsole, TheRingloTabsHostControlShowsTheCodeAndNoNetworkWithoutAnAddress)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    consoleSets ({ ids::SIPCALLING }, -1, ids::sipZorvCode, "AB12CD");
    consoleSets ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled, true);
    consoleSets ({ ids::NETWORK }, -1, ids::ipAddress, "192.168.1.20");
    auto& m = openWindow();
    m.channelConfigRequested (1);
    auto& channel = m.getPopUps().get<ChanConfigPopup>();
    ASSERT_TRUE (settle ([&] { return channel.isVisible() && channel.getContent() != nullptr; }));

    auto& overview = channel.getContent()->getProcessingOverview();
    overview.getRingloTab().triggerClick();
    auto& control = overview.getHostControl();
    ASSERT_TRUE (settle ([&] { return control.isShowing() && control.getCodeLabel().getText() == "AB12CD"; }));
    EXPECT_EQ (control.getMode(), SIPHostControl::Mode::hostingOn);
    EXPECT_TRUE (control.isQrShown());
    EXPECT_NE (control.getQrDrawable(), nullptr);
    testsupport::renderToPng (*f.window, "calling-main-window-host-control.png");

    for (auto* address : { &ids::ipAddress, &ids::wifiIpAddress, &ids::cellIpAddress })
        consoleSets ({ ids::NETWORK }, -1, *address, "");

    ASSERT_TRUE (settle ([&] { return control.getMode() == SIPHostControl::Mode::noNetwork; }));
    EXPECT_TRUE (control.getInternetLabel().isVisible());
    EXPECT_FALSE (control.isQrShown());
}

TEST_F (CallingOnTheConsole, AnEndedCallShowsTheRatingCardUntilDismissedAndWritesNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto& m = openWindow();
    auto& rating = m.getPopUps().get<SIPCallRatingPopup>();
    EXPECT_FALSE (rating.isVisible());
    // Channel 1's call source turns hosting on once the channels are read; that write is the
    // engine's, not the card's, so it has to be in before the count starts.
    ASSERT_TRUE (settle ([&] { return (bool) console->getProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled); }));
    console->clearReceived();

    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, "Active");
    ASSERT_TRUE (settle ([&] { return tile (0).slotState.get() != SlotState::Ready; }));
    consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, "Idle");
    ASSERT_TRUE (settle ([&] { return rating.isVisible(); }));
    EXPECT_EQ (rating.getBounds(), popup().getBounds());
    rating.getCard().getStar (2).triggerClick();
    testsupport::renderToPng (*f.window, "calling-main-window-call-rating.png");

    rating.getCard().getDismissButton().triggerClick();
    EXPECT_TRUE (settle ([&] { return ! rating.isVisible(); }));
    testsupport::runMessageLoopFor (300ms);

    // The rating is neither sent nor stored: nothing of the calling nodes reaches the console.
    for (const auto& change : peers::propertyChanges (console->getReceivedChanges()))
        EXPECT_FALSE (change.property.startsWith ("sip")) << change.property;
}

TEST_F (CallingOnTheConsole, ASwitchToAnotherConsoleForgetsTheCallsAndTheEntryOfTheConsoleLeft)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // A second console whose slots are idle and whose phone book is short.
    peers::SimulatedConsole::Options options;
    options.productId = 0x30;
    options.serialNumber = "VT2-NEXT";
    options.shape = peers::ConsoleTreeShape::forProduct (0x30);
    options.shape->phoneBookEntries = 2;
    peers::SimulatedConsole next (f.bus, options);

    for (int slot = 0; slot < 3; ++slot)
        next.setProperty ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Idle");

    auto& m = openWindow();
    auto& rating = m.getPopUps().get<SIPCallRatingPopup>();
    ASSERT_TRUE (settle ([&] { return (bool) console->getProperty ({ ids::SIPCALLING }, -1, ids::sipCallHostingEnabled); }));

    struct Case
    {
        const char* what;
        std::function<void()> leaveOpen;
    };

    const std::vector<Case> cases {
        // A call still live on the console left: the next console's idle slot is no ending.
        { "a live call", [&] {
             consoleSets ({ ids::SIPCALLSLOTS }, 0, ids::sipSlotCallState, "Active");
             ASSERT_TRUE (settle ([&] { return tile (0).slotState.get() != SlotState::Ready; }));
         } },
        // A rating card waiting, and a second ended call queued behind it.
        { "a rating queued", [&] {
             for (int slot : { 0, 1 })
             {
                 consoleSets ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Active");
                 ASSERT_TRUE (settle ([&] { return tile (slot).slotState.get() != SlotState::Ready; }));
                 consoleSets ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Idle");
                 ASSERT_TRUE (settle ([&] { return rating.getQueue().size() == (size_t) slot + 1; }));
             }

             ASSERT_TRUE (settle ([&] { return rating.isVisible() && rating.getQueue().size() == 2; }));
         } },
        // The entry editor chosen on entry 9, the window then hidden by another page.
        { "an entry chosen", [&] {
             popup().visibilityRequest (true);
             popup().getPanel().editPhoneBookEntry (9);
             f.engine->uiMode.set (VLT2UIMode (0));
             ASSERT_TRUE (settle ([&] { return ! popup().isVisible(); }));
         } },
    };

    const DeviceUID nextKey { next.getDeviceId(), DeviceKind::mainConsole };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        f.engine->selectedDevice.set (key);
        ASSERT_TRUE (settle ([&] { return f.session().getConsoleState (key).synchronised.get(); }));
        f.engine->uiMode.set (VLT2UIMode (1));
        // The slots read from the console's state, so a change the test makes is one the
        // window sees happen.
        ASSERT_TRUE (settle ([&] { return tile (0).slotState.get() == SlotState::Ready; }));
        testsupport::runMessageLoopFor (200ms);
        c.leaveOpen();
        next.clearReceived();

        f.engine->selectedDevice.set (nextKey);
        ASSERT_TRUE (settle ([&] { return f.session().getConsoleState (nextKey).synchronised.get(); }));
        testsupport::runMessageLoopFor (300ms);

        EXPECT_FALSE (rating.isVisible());
        EXPECT_TRUE (rating.getQueue().empty());
        EXPECT_EQ (popup().getPanel().selectedPhoneBookEntry.get(), -1);
        EXPECT_EQ (m.sipConfigNavigation.get(), Stack { SIPConfigNav::Home });

        // Nothing of the calling window reaches the next console (hosting is the engine's own
        // rule for a console whose channels carry a call source).
        for (const auto& change : peers::propertyChanges (next.getReceivedChanges()))
        {
            const auto calling = change.property.startsWith ("sip") || change.property.startsWith ("phoneBook") || change.property == "entryName";
            EXPECT_FALSE (calling && change.property != ids::sipCallHostingEnabled.toString()) << change.property;
        }

        // Back on the first console: its slots are as it left them.
        for (int slot = 0; slot < 3; ++slot)
            consoleSets ({ ids::SIPCALLSLOTS }, slot, ids::sipSlotCallState, "Idle");
    }
}

namespace
{
    struct CallingOnAConsoleWithAnEmptyPhoneBook : public CallingOnTheConsole
    {
        CallingOnAConsoleWithAnEmptyPhoneBook() : CallingOnTheConsole (0) {}
    };
}

TEST_F (CallingOnAConsoleWithAnEmptyPhoneBook, QuickDialsShowThePhoneBookTheConsoleEdits)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    const SyncTreePath book { ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK };
    auto& m = openWindow();
    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    popup().visibilityRequest (true);
    auto& makeACall = page<SIPMakeACall> (SIPConfigNav::MakeACall);
    ASSERT_TRUE (settle ([&] { return makeACall.isVisible() && ! makeACall.getItem (0).hasEntry(); }));

    // The console's user saves two entries; an entry's index comes with it last.
    for (auto [position, index, name, address] : { std::tuple (0, 2, "Studio B", "zorv:QX7T2M"), std::tuple (1, 5, "Newsdesk", "sip:desk@studio.example") })
    {
        consoleSets (book, position, ids::entryName, name);
        consoleSets (book, position, ids::phoneBookCallAddress, address);
        consoleSets (book, position, ids::phoneBookIdx, index);
    }

    ASSERT_TRUE (settle ([&] { return makeACall.getItem (2).hasEntry() && makeACall.getItem (5).hasEntry(); }));

    for (int i = 0; i < SIPMakeACall::numQuickDials; ++i)
    {
        if (i != 2 && i != 5)
        {
            EXPECT_EQ (makeACall.getItem (i).getText().getText(), "Empty") << i;
        }
    }

    EXPECT_EQ (makeACall.getItem (2).getText().getText(), "Studio B\nzorv:QX7T2M");
    EXPECT_EQ (makeACall.getItem (5).getText().getText(), "Newsdesk\nsip:desk@studio.example");
    testsupport::runMessageLoopFor (300ms);
    testsupport::screenshotScreen (f.window->getScreenBounds(), "calling-main-window-make-a-call.png");

    consoleSets (book, 0, ids::entryName, "Studio C");
    ASSERT_TRUE (settle ([&] { return makeACall.getItem (2).getText().getText() == "Studio C\nzorv:QX7T2M"; }));

    consoleRemoves (book, 0);
    ASSERT_TRUE (settle ([&] { return ! makeACall.getItem (2).hasEntry(); }));
    EXPECT_EQ (makeACall.getItem (2).getText().getText(), "Empty");
    EXPECT_EQ (makeACall.getItem (5).getText().getText(), "Newsdesk\nsip:desk@studio.example");

    // A quick dial opens its entry's page.
    makeACall.getItem (5).triggerClick();
    ASSERT_TRUE (settle ([&] { return m.sipConfigNavigation.get().back() == SIPConfigNav::BookEntry; }));
    EXPECT_EQ (popup().getPanel().selectedPhoneBookEntry.get(), 5);
    EXPECT_FALSE (makeACall.isVisible());
    EXPECT_TRUE (page<SIPBookEntryPage> (SIPConfigNav::BookEntry).isVisible());
    EXPECT_EQ (page<SIPBookEntryPage> (SIPConfigNav::BookEntry).getNameLabel().getText(), "Newsdesk");
}

TEST_F (CallingOnAConsoleWithAnEmptyPhoneBook, TheEditorSavesAnEntryTheConsoleRenamesAndDeletesItOnConfirmation)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    auto& m = openWindow();
    m.sipConfigNavigation.set ({ SIPConfigNav::Home, SIPConfigNav::MakeACall });
    popup().visibilityRequest (true);
    auto& makeACall = page<SIPMakeACall> (SIPConfigNav::MakeACall);
    auto& editor = page<SIPBookEntryPage> (SIPConfigNav::BookEntry);
    ASSERT_TRUE (settle ([&] { return makeACall.isVisible(); }));
    auto entriesOnConsole = [&] { return console->copyTree().getChildWithName (ids::SIPPHONEBOOKARRAY).getNumChildren(); };
    ASSERT_EQ (entriesOnConsole(), 0);

    // Index 2 is empty: a new entry, saved.
    makeACall.getItem (2).triggerClick();
    ASSERT_TRUE (settle ([&] { return editor.isVisible(); }));
    EXPECT_TRUE (editor.getSaveButton().isVisible());
    editor.getSipSelector().triggerClick();
    testsupport::runMessageLoopFor (50ms);
    editor.getNameLabel().setText ("Newsdesk", juce::sendNotificationSync);
    editor.getAddressLabel().setText ("sip:desk@studio.example", juce::sendNotificationSync);
    testsupport::runMessageLoopFor (100ms);
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-book-entry-new.png");
    console->clearReceived();
    editor.getSaveButton().triggerClick();

    // The node and its values travel one report at a time; the last value comes last.
    auto storedOnConsole = [&] { return console->copyTree().getChildWithName (ids::SIPPHONEBOOKARRAY).getChild (0); };
    ASSERT_TRUE (settle ([&] { return entriesOnConsole() == 1 && storedOnConsole().hasProperty (ids::phoneBookIdx) && (int) storedOnConsole()[ids::phoneBookCallType] == 1; }));
    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (entriesOnConsole(), 1);
    const auto stored = storedOnConsole();
    EXPECT_EQ ((int) stored[ids::phoneBookIdx], 2);
    EXPECT_EQ (stored[ids::entryName].toString(), "Newsdesk");
    EXPECT_EQ (stored[ids::phoneBookCallAddress].toString(), "sip:desk@studio.example");
    EXPECT_EQ ((int) stored[ids::phoneBookCallType], 1);
    EXPECT_EQ (stored[ids::transportType].toString(), "udp");
    EXPECT_EQ (stored[ids::codecType].toString(), "opus");
    EXPECT_EQ ((int) stored[ids::bitRate], 128000);
    EXPECT_TRUE (makeACall.isVisible());
    EXPECT_EQ (makeACall.getItem (2).getText().getText(), "Newsdesk\nsip:desk@studio.example");

    // Opened again, unchanged; renamed on the console while open.
    makeACall.getItem (2).triggerClick();
    ASSERT_TRUE (settle ([&] { return editor.isVisible(); }));
    EXPECT_TRUE (editor.getDeleteButton().isVisible());
    EXPECT_TRUE (editor.getCallButton().isVisible());
    consoleSets ({ ids::SIPPHONEBOOKARRAY, ids::SIPPHONEBOOK }, 0, ids::entryName, "Night desk");
    ASSERT_TRUE (settle ([&] { return editor.getNameLabel().getText() == "Night desk"; }));
    EXPECT_TRUE (editor.getDeleteButton().isVisible());
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-book-entry-stored.png");

    // Deleted after the warning: gone from the console, back on the make-a-call page.
    editor.getDeleteButton().triggerClick();
    auto& warning = page<SIPDeleteEntryWarning> (SIPConfigNav::DeleteEntryWarning);
    ASSERT_TRUE (settle ([&] { return warning.isVisible(); }));
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-delete-warning.png");
    warning.getDeleteButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return entriesOnConsole() == 0 && ! makeACall.getItem (2).hasEntry(); }));
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home, SIPConfigNav::MakeACall }));
    EXPECT_TRUE (makeACall.isVisible());
}

namespace
{
    struct CallingOnACompactConsole : public CallingOnTheConsole
    {
        CallingOnACompactConsole() : CallingOnTheConsole (16, 0x4F) {}
    };
}

TEST_F (CallingOnACompactConsole, AFaderChosenForACallTakesTheSlotAndTheCallIsAcceptedOnce)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    // No channel carries Ringlo 2.
    consoleSets ({ ids::CHANNEL }, 1, ids::channelInputSource, 1);
    auto& m = openWindow (SlotState::NotAssigned);
    std::vector<int> requested;
    sigslot::scoped_connection c = m.channelConfigRequested.connect ([&] (int ch) { requested.push_back (ch); });
    ringAndAccept();
    EXPECT_EQ (slotPage().getStatusText (1), "Unavailable");

    slotPage().getSlotButton (1).triggerClick();
    auto& faders = page<SIPFaderAssignBrisa> (SIPConfigNav::FaderAssign);
    ASSERT_TRUE (settle ([&] { return faders.isVisible(); }));
    EXPECT_EQ (m.sipConfigIndex.get(), 1);
    faders.getTile (3).triggerClick();
    testsupport::runMessageLoopFor (100ms);
    testsupport::renderToPng (popup().getPanel(), "calling-main-window-fader-assign-compact.png");

    console->clearReceived();
    faders.getReassignButton().triggerClick();
    ASSERT_TRUE (settle ([&] { return ! popup().isVisible() && ! received (ids::sipIncomingCallAccept).empty(); }));
    testsupport::runMessageLoopFor (300ms);
    const auto sources = received (ids::channelInputSource);
    ASSERT_EQ (sources.size(), 1u);
    EXPECT_EQ ((int) sources[0].value, 17);
    EXPECT_EQ ((int) console->getProperty ({ ids::CHANNEL }, 3, ids::channelInputSource), 17);
    EXPECT_EQ (receivedEvents (ids::sipIncomingCallAccept), std::vector<juce::String> { R"({"id":17,"sip_slot":1})" });
    EXPECT_EQ (requested, std::vector<int> { 3 });
    EXPECT_EQ (m.sipConfigNavigation.get(), (Stack { SIPConfigNav::Home }));
}
