// The calling display of the selected channel on a console tree, hosted alone: it follows the
// channel to its call slot, shows each state, animates, clears a failure on the console only
// while it is current, steps the input's level, and renders each state.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPCallingDisplay.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using SIPUtils::SlotState;

namespace
{
    struct CallingDisplayTest : public CallingTreeTest
    {
        /** Channel 1 carries the source of call slot 0 (source 16), whose slot is bound. */
        CallingDisplayTest()
        {
            consoleSets (ids::INPUTSOURCE, 16, ids::inputSipCallSlot, 0);
            consoleSets (ids::INPUTSOURCE, 17, ids::inputSipCallSlot, 1);
            setChannelSource (1, 16);
            consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 1);
            consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallAddress, "zorv:QX7T2M");
        }

        ~CallingDisplayTest() override { display.reset(); }

        SIPCallingDisplay& build (int width = 360, int height = 420)
        {
            display = std::make_unique<SIPCallingDisplay> (&console, navigation, visibilityRequest, input);
            display->setSize (width, height);
            return *display;
        }

        juce::String caption() const { return display->getCaption().getText(); }

        SourceState input;
        std::unique_ptr<SIPCallingDisplay> display;
    };
}

TEST_F (CallingDisplayTest, EachStateShowsItsCaptionAndControls)
{
    struct Case
    {
        juce::String state;
        bool onAChannel;
        bool isHost;
        juce::String address;
        SlotState expected;
        juce::String caption;
    };

    const juce::String description = "Seamless high-quality IP audio for\nlive broadcasts, podcasts, and\nstreaming.";
    const std::vector<Case> cases {
        { "Idle", true, false, "zorv:QX7T2M", SlotState::Ready, description },
        { R"({"state":"Idle","reason":"Remote drop"})", true, false, "", SlotState::Ready, description },
        { R"({"state":"Idle","reason":"SIP 404 Not Found"})", true, false, "", SlotState::FailedCheckAddress, "Call failed: Check Address" },
        { R"({"state":"Idle","reason":"408 Request Timeout"})", true, false, "", SlotState::FailedHostOffline, "Call failed: Host offline?" },
        { R"({"state":"Idle","reason":"486 Rejected"})", true, false, "", SlotState::FailedHostRejected, "Call failed: Host rejected" },
        { R"({"state":"Idle","reason":"404 Not Found 486 Rejected"})", true, false, "", SlotState::FailedCheckAddress,
          "Call failed: Check Address" },
        { R"({"state":"Idle","reason":"486 Rejected"})", false, false, "", SlotState::NotAssigned, "" },
        { "Connecting", true, false, "zorv:QX7T2M", SlotState::Connecting, "" },
        { "Active", true, false, "zorv:QX7T2M", SlotState::OnAir, "QX7T2M\nis Hosting" },
        { "Active", true, true, "zorv:QX7T2M", SlotState::OnAir, "QX7T2M\nis Connected" },
        { "Expiring", true, false, "sip:1001@example.org", SlotState::OnAir, "sip:1001@example.org\nis Connected" },
        { R"({"state":"Expiring"})", false, false, "sip:1001", SlotState::OnAir, "sip:1001\nis Connected" },
    };

    build();

    for (const auto& c : cases)
    {
        // Channel 5 carries slot 0's source or not; the display's own channel follows
        // channel 1 whatever its source.
        setChannelSource (5, c.onAChannel ? 16 : -1);
        setChannelSource (1, c.onAChannel ? 16 : 3);
        consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallIsHost, c.isHost);
        consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallAddress, c.address);
        setSlotState (0, c.state);

        EXPECT_EQ (display->slotState.get(), c.expected) << c.state;
        EXPECT_EQ (caption(), c.caption) << c.state;
        EXPECT_EQ (display->getCallButton().isVisible(), c.expected == SlotState::Ready) << c.state;
        EXPECT_EQ (display->getDisconnectButton().isVisible(), c.expected == SlotState::Connecting || c.expected == SlotState::OnAir)
            << c.state;
        EXPECT_EQ (display->getLevelControl().isVisible(), c.expected == SlotState::OnAir) << c.state;
        EXPECT_EQ (display->isTicking(), c.expected == SlotState::Connecting) << c.state;

        setSlotState (0, "Idle");
        clock.advance (SIPUtils::failureShownMs);
    }
}

TEST_F (CallingDisplayTest, ItFollowsTheSelectedChannelToItsSlotAndKeepsTheLastSlotWithoutOne)
{
    setSlotState (1, "Active");
    build();
    EXPECT_EQ (display->getBoundSlot(), 0);
    EXPECT_EQ (display->slotState.get(), SlotState::Ready);

    // Another channel on slot 1's source.
    setChannelSource (7, 17);
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 7);
    EXPECT_EQ (display->getBoundSlot(), 1);
    EXPECT_EQ (display->slotState.get(), SlotState::OnAir);

    // The selected channel takes slot 0's source.
    setChannelSource (7, 16);
    EXPECT_EQ (display->getBoundSlot(), 0);

    // A source without a call slot, or no channel, keeps the slot shown last.
    setChannelSource (7, 2);
    EXPECT_EQ (display->getBoundSlot(), 0);
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, -1);
    EXPECT_EQ (display->getBoundSlot(), 0);

    // The source's slot changes on the console.
    consoleSets (ids::SYSTEM, 0, ids::systemChannelSelected, 1);
    consoleSets (ids::INPUTSOURCE, 16, ids::inputSipCallSlot, 1);
    EXPECT_EQ (display->getBoundSlot(), 1);
    EXPECT_EQ (display->slotState.get(), SlotState::OnAir);

    // While the channel carries no input source (none, or a number past the last), the slot of
    // the source it carried before is no longer followed; back on that source, it is again.
    for (int noSource : { -1, 19 })
    {
        setChannelSource (1, noSource);
        consoleSets (ids::INPUTSOURCE, 16, ids::inputSipCallSlot, 0);
        EXPECT_EQ (display->getBoundSlot(), 1) << noSource;

        setChannelSource (1, 16);
        EXPECT_EQ (display->getBoundSlot(), 0) << noSource;
        consoleSets (ids::INPUTSOURCE, 16, ids::inputSipCallSlot, 1);
        EXPECT_EQ (display->getBoundSlot(), 1) << noSource;
    }
}

TEST_F (CallingDisplayTest, ConnectingAnimatesOneDotAQuarterSecond)
{
    build();
    setSlotState (0, R"({"state":"Connecting"})");
    EXPECT_EQ (caption(), "");

    for (int lit : { 0, 1, 2, 3, 0 })
    {
        clock.advance (SIPUtils::connectingTickMs);
        EXPECT_EQ (caption(), "QX7T2M\nConnecting...");
        EXPECT_EQ (litDots (display->getCaption(), getColour (64)), lit);
    }

    console.sent.clear();
    display->getDisconnectButton().triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallDisconnect), 1);
    EXPECT_TRUE ((bool) consoleEvent (ids::SIPCALLSLOTS, 0, ids::sipSlotCallDisconnect));
}

TEST_F (CallingDisplayTest, AFailureIsClearedOnTheConsoleOnceAfterTwoSecondsOnlyWhileCurrent)
{
    build();
    console.sent.clear();
    setSlotState (0, R"({"state":"Idle","reason":"486 Rejected"})");
    EXPECT_EQ (caption(), "Call failed: Host rejected");
    clock.advance (SIPUtils::failureShownMs - 1);
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallState), 0);
    clock.advance (1);
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallState), 1);
    EXPECT_EQ (slotStateOnConsole (0), R"({"state":"Idle","reason":""})");
    EXPECT_EQ (display->slotState.get(), SlotState::Ready);
    EXPECT_TRUE (display->getCallButton().isVisible());

    // A new call set up within the two seconds is not overwritten.
    console.sent.clear();
    setSlotState (0, R"({"state":"Idle","reason":"408 Request Timeout"})");
    clock.advance (1200);
    setSlotState (0, "Connecting");
    clock.advance (SIPUtils::failureShownMs);
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallState), 0);
    EXPECT_EQ (slotStateOnConsole (0), "Connecting");
    EXPECT_EQ (display->slotState.get(), SlotState::Connecting);

    // Nor is another slot bound meanwhile.
    consoleSets (ids::SIPCALLSLOTS, 1, ids::sipSlotCallState, R"({"state":"Idle","reason":"486 Rejected"})");
    setChannelSource (6, 17);
    setSlotState (0, R"({"state":"Idle","reason":"404 Not Found"})");
    consoleSets (ids::INPUTSOURCE, 16, ids::inputSipCallSlot, 1);
    EXPECT_EQ (display->getBoundSlot(), 1);
    console.sent.clear();
    clock.advance (1000);
    // Slot 1's own failure is cleared two seconds after it was shown, slot 0 never.
    clock.advance (SIPUtils::failureShownMs);
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallState), 1);
    EXPECT_EQ (slotStateOnConsole (0), R"({"state":"Idle","reason":"404 Not Found"})");
    EXPECT_EQ (slotStateOnConsole (1), R"({"state":"Idle","reason":""})");

    // A display gone before its time writes nothing.
    consoleSets (ids::SIPCALLSLOTS, 1, ids::sipSlotCallState, R"({"state":"Idle","reason":"486 Rejected"})");
    display.reset();
    console.sent.clear();
    clock.advance (SIPUtils::failureShownMs);
    testsupport::drainMessageLoop();
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallState), 0);
}

TEST_F (CallingDisplayTest, JoinOpensTheMakeACallPageAndNeedsANetworkAddress)
{
    build();
    std::vector<bool> shown;
    sigslot::scoped_connection c = visibilityRequest.connect ([&] (bool b) { shown.push_back (b); });
    navigation.set ({ SIPConfigNav::Home });

    auto& join = display->getCallButton();
    EXPECT_TRUE (join.isEnabled());
    join.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (shown, std::vector<bool> { true });
    EXPECT_EQ (navigation.get(), (std::deque<SIPConfigNav> { SIPConfigNav::Home, SIPConfigNav::MakeACall }));

    consoleSets (ids::NETWORK, 0, ids::ipAddress, "");
    consoleSets (ids::NETWORK, 0, ids::wifiIpAddress, "");
    consoleSets (ids::NETWORK, 0, ids::cellIpAddress, "");
    EXPECT_FALSE (join.isEnabled());
    EXPECT_NEAR (join.getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE (join.isVisible());

    consoleSets (ids::NETWORK, 0, ids::cellIpAddress, "10.0.0.9");
    EXPECT_TRUE (join.isEnabled());
    EXPECT_FLOAT_EQ (join.getAlpha(), 1.0f);
}

TEST_F (CallingDisplayTest, TheLevelStepsTheInputsGainWithinItsRange)
{
    build();
    auto& level = display->getLevelControl();
    EXPECT_EQ (level.gain.get(), 0);

    // At 0, up does nothing.
    level.increaseRequested();
    EXPECT_EQ (input.inputDigitalGain.get(), 0);
    level.decreaseRequested();
    EXPECT_EQ (input.inputDigitalGain.get(), -1);
    EXPECT_EQ (level.gain.get(), -1);

    input.inputDigitalGain.set (-24);
    EXPECT_EQ (level.gain.get(), -24);
    level.decreaseRequested();
    EXPECT_EQ (input.inputDigitalGain.get(), -24);
}

TEST_F (CallingDisplayTest, TheLayoutFollowsTheCallStatusAndShrinksToTheLogo)
{
    build (360, 420);
    EXPECT_EQ (display->getLogoArea(), juce::Rectangle<int> (0, 0, 360, 105));
    EXPECT_EQ (display->getCaptionArea(), juce::Rectangle<int> (0, 105, 360, 75));
    EXPECT_EQ (display->getCallButton().getBounds(), juce::Rectangle<int> (10, 280, 340, 130));

    setSlotState (0, "Connecting");
    EXPECT_EQ (display->getDisconnectButton().getBounds(), juce::Rectangle<int> (10, 360, 340, 50));
    EXPECT_EQ (display->getCaptionArea(), juce::Rectangle<int> (0, 105, 360, 255));

    setSlotState (0, "Active");
    EXPECT_EQ (display->getLevelControl().getBounds(), juce::Rectangle<int> (0, 250, 360, 100));
    EXPECT_EQ (display->getCaptionArea(), juce::Rectangle<int> (0, 105, 360, 135));

    display->setSize (300, 80);
    EXPECT_EQ (display->getLogoArea(), juce::Rectangle<int> (0, 0, 300, 80));
    EXPECT_TRUE (display->getCaptionArea().isEmpty());
}

TEST_F (CallingDisplayTest, PicturesOfEveryState)
{
    build (360, 420);
    testsupport::renderToPng (*display, "calling-display-ready.png");

    setSlotState (0, "Connecting");
    clock.advance (3 * SIPUtils::connectingTickMs);
    testsupport::renderToPng (*display, "calling-display-connecting.png");

    input.inputDigitalGain.set (-6);
    setSlotState (0, "Active");
    testsupport::renderToPng (*display, "calling-display-onair-hosting.png");

    for (const auto& [reason, name] : std::vector<std::pair<const char*, const char*>> {
             { "404 Not Found", "display-failed-address.png" },
             { "486 Rejected", "display-failed-rejected.png" },
             { "408 Request Timeout", "display-failed-offline.png" } })
    {
        setSlotState (0, juce::String (R"({"state":"Idle","reason":")") + reason + "\"}");
        testsupport::renderToPng (*display, juce::String ("calling-") + name);
        clock.advance (SIPUtils::failureShownMs);
    }

    consoleSets (ids::NETWORK, 0, ids::ipAddress, "");
    consoleSets (ids::NETWORK, 0, ids::wifiIpAddress, "");
    consoleSets (ids::NETWORK, 0, ids::cellIpAddress, "");
    testsupport::renderToPng (*display, "calling-display-ready-offline.png");

    setChannelSource (1, -1);
    EXPECT_EQ (display->slotState.get(), SlotState::NotAssigned);
    testsupport::renderToPng (*display, "calling-display-not-assigned.png");
}
