// The calling window's home page and its slot tiles on a console tree: the state each slot
// shows, its action, the connecting animation, the failure's fall-back, quality bars, the two
// home buttons, and pictures of every state.

#include "console/calling/CallingFixtures.h"

#include "console/calling/SIPConfigHome.h"
#include "support/Snapshot.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace ids = ConsoleIds;
using SIPUtils::SIPConfigNav;
using SIPUtils::SlotState;

namespace
{
    struct HomePageTest : public CallingTreeTest
    {
        HomePageTest()
        {
            home = std::make_unique<SIPConfigHome> (&console, visibilityRequest, uiMode, configTab, configButton, navigation, selectedSlot,
                                                    calling);
            home->setBounds (0, 0, 740, 333);
            visibility = visibilityRequest.connect ([this] (bool b) { shown.push_back (b); });
        }

        ~HomePageTest() override { home.reset(); }

        RingloSlot& tile (int slot) { return home->getSlot (slot); }

        juce::String caption (int slot) { return tile (slot).getStatusCaption().getText(); }

        juce::String buttonCaption (int slot) { return tile (slot).getButton().getCaption().getText(); }

        void click (int slot)
        {
            tile (slot).getButton().triggerClick();
            testsupport::drainMessageLoop();
        }

        VlSyncTypes::SIPCalling calling { &console };
        Property<VLT2UIMode> uiMode { VLT2UIMode (1) };
        Property<int> configTab { 0 };
        Property<int> configButton { 0 };
        std::unique_ptr<SIPConfigHome> home;
        sigslot::scoped_connection visibility;
        std::vector<bool> shown;
    };
}

TEST_F (HomePageTest, EachSlotShowsTheStateOfItsStateTextAndItsChannels)
{
    struct Case
    {
        juce::String state;
        bool onAChannel;
        SlotState expected;
        juce::String caption;
        juce::String button;
        int topColour;
    };

    const std::vector<Case> cases {
        { "Idle", false, SlotState::NotAssigned, "Not Assigned", "Assign to Fader", 137 },
        { "Idle", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"Remote drop"})", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"Local drop"})", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"SIP 404 Not Found"})", true, SlotState::FailedCheckAddress, "Call failed: Check Address",
          "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"408 Request Timeout"})", true, SlotState::FailedHostOffline, "Call failed: Host offline?",
          "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"486 Rejected"})", true, SlotState::FailedHostRejected, "Call failed: Host rejected",
          "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"404 Not Found, 486 Rejected"})", true, SlotState::FailedCheckAddress,
          "Call failed: Check Address", "Ready\nMake a Call", 262 },
        // The reason counts only where a channel carries the slot, and only in JSON.
        { R"({"state":"Idle","reason":"486 Rejected"})", false, SlotState::NotAssigned, "Not Assigned", "Assign to Fader", 137 },
        { "Idle 486 Rejected", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { R"({"state":"Idle","reason":"486 rejected"})", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { "{broken", true, SlotState::Ready, "Ready", "Ready\nMake a Call", 262 },
        { "Connecting", false, SlotState::Connecting, "", "Cancel", 264 },
        { "Active", true, SlotState::OnAir, "sipSlotCallAddress 0\nis Connected", "ON AIR\nDisconnect", 264 },
        { R"({"state":"Expiring"})", false, SlotState::OnAir, "sipSlotCallAddress 0\nis Connected", "ON AIR\nDisconnect", 264 },
    };

    for (const auto& c : cases)
    {
        setChannelSource (4, c.onAChannel ? 16 : -1);
        setSlotState (0, c.state);

        EXPECT_EQ (tile (0).slotState.get(), c.expected) << c.state;
        EXPECT_EQ (caption (0), c.caption) << c.state;
        EXPECT_EQ (buttonCaption (0), c.button) << c.state;
        EXPECT_EQ (tile (0).getButton().getTopColour(), getColour (c.topColour)) << c.state;
        EXPECT_EQ (tile (0).getButton().isVisible(), ! SIPUtils::isFailure (c.expected)) << c.state;
        EXPECT_EQ (tile (0).isTicking(), c.expected == SlotState::Connecting) << c.state;

        // Leave no failure pending for the next row.
        clock.advance (SIPUtils::failureShownMs);
    }

    // A slot on two channels is ready like one on one; removing the last turns it back.
    setSlotState (1, "Idle");
    setChannelSource (0, 17);
    setChannelSource (6, 17);
    EXPECT_EQ (tile (1).slotState.get(), SlotState::Ready);
    setChannelSource (0, 3);
    EXPECT_EQ (tile (1).slotState.get(), SlotState::Ready);
    setChannelSource (6, -1);
    EXPECT_EQ (tile (1).slotState.get(), SlotState::NotAssigned);
    EXPECT_EQ (buttonCaption (1), "Assign to Fader");
    EXPECT_EQ (tile (1).getNumberLabel().getText(), "2");
}

TEST_F (HomePageTest, TheTileActionsWriteOnlyWhatTheirStateAsks)
{
    // Not assigned: the slot is selected and the fader assignment page pushed; the window stays.
    navigation.set ({ SIPConfigNav::Home });
    selectedSlot.set (1);
    click (2);
    EXPECT_EQ (selectedSlot.get(), 2);
    EXPECT_TRUE (shown.empty());
    EXPECT_EQ (navigation.get(), (std::deque<SIPConfigNav> { SIPConfigNav::Home, SIPConfigNav::FaderAssign }));
    navigation.set ({ SIPConfigNav::Home });

    // Ready: the slot is selected and the make-a-call page pushed.
    setChannelSource (1, 18);
    click (2);
    EXPECT_EQ (selectedSlot.get(), 2);
    EXPECT_EQ (navigation.get(), (std::deque<SIPConfigNav> { SIPConfigNav::Home, SIPConfigNav::MakeACall }));

    // Connecting: the pending call is withdrawn, then the attempt ended, once each.
    setSlotState (2, "Connecting");
    console.sent.clear();
    click (2);
    EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 1);
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallDisconnect), 1);
    EXPECT_EQ (consoleEvent (ids::SIPCALLING, 0, ids::sipOutgoingCallDetails).toString(), "");
    EXPECT_TRUE ((bool) consoleEvent (ids::SIPCALLSLOTS, 2, ids::sipSlotCallDisconnect));

    // On air: only the disconnect.
    setSlotState (2, "Active");
    console.sent.clear();
    click (2);
    EXPECT_EQ (sentChangesOf (ids::sipOutgoingCallDetails), 0);
    EXPECT_EQ (sentChangesOf (ids::sipSlotCallDisconnect), 1);
}

TEST_F (HomePageTest, TheConnectingCaptionCyclesItsDotsEveryQuarterSecond)
{
    consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallAddress, "zorv:AB12CD");
    setSlotState (0, R"({"state":"Connecting"})");
    EXPECT_EQ (caption (0), "");

    for (int expected : { 0, 1, 2, 3, 0, 1 })
    {
        clock.advance (SIPUtils::connectingTickMs);
        EXPECT_EQ (caption (0), "AB12CD\nConnecting...");
        EXPECT_EQ (litDots (tile (0).getStatusCaption(), getColour (64)), expected);
    }

    // The address is read again on every tick.
    consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallAddress, "sip:studio@example.org");
    clock.advance (SIPUtils::connectingTickMs);
    EXPECT_EQ (caption (0), "sip:studio@example.org\nConnecting...");

    setSlotState (0, "Active");
    EXPECT_FALSE (tile (0).isTicking());
}

TEST_F (HomePageTest, AFailureFallsBackToReadyAfterTwoSecondsUnlessANewCallStarted)
{
    setChannelSource (0, 16);
    setSlotState (0, R"({"state":"Idle","reason":"486 Rejected"})");
    EXPECT_EQ (caption (0), "Call failed: Host rejected");
    clock.advance (SIPUtils::failureShownMs - 1);
    EXPECT_EQ (tile (0).slotState.get(), SlotState::FailedHostRejected);
    clock.advance (1);
    EXPECT_EQ (tile (0).slotState.get(), SlotState::Ready);
    EXPECT_EQ (buttonCaption (0), "Ready\nMake a Call");
    EXPECT_TRUE (tile (0).getButton().isVisible());

    // The tile never writes the console's state itself.
    EXPECT_EQ (slotStateOnConsole (0), R"({"state":"Idle","reason":"486 Rejected"})");

    // A call started within the two seconds keeps its state.
    setSlotState (0, R"({"state":"Idle","reason":"404 Not Found"})");
    clock.advance (500);
    setSlotState (0, "Connecting");
    clock.advance (SIPUtils::failureShownMs);
    EXPECT_EQ (tile (0).slotState.get(), SlotState::Connecting);

    // A tile destroyed meanwhile is left alone.
    setSlotState (0, R"({"state":"Idle","reason":"408 Request Timeout"})");
    home.reset();
    clock.advance (SIPUtils::failureShownMs);
}

TEST_F (HomePageTest, QualityBarsShowOnlyDuringACallInTheQualitysColour)
{
    setChannelSource (0, 16);
    setSlotState (0, "Active");
    auto& t = tile (0);
    const auto w = t.getWidth();
    const auto barWidth = (w - 88) / 3;
    EXPECT_EQ (t.getQualityBars()[0], juce::Rectangle<int> (40, t.getStatusBox().getBottom() - 12, barWidth, 6));
    EXPECT_EQ (t.getQualityBars()[2].getRight(), w - 40);
    EXPECT_EQ (t.getStatusBox(), juce::Rectangle<int> (0, 30, w, 250 - 135));
    EXPECT_EQ (t.getButton().getBounds(), juce::Rectangle<int> (0, 155, w, 85));

    for (const auto& [quality, colour] : std::vector<std::pair<int, int>> { { 0, 267 }, { 1, 268 }, { 2, 269 }, { 3, 266 }, { -1, 266 } })
    {
        consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallQuality, quality);
        EXPECT_EQ (t.getQualityColour(), getColour (colour)) << quality;
    }
}

TEST_F (HomePageTest, HomeButtonsFollowTheHostingToggleAndLeadToTheirPages)
{
    auto& advanced = home->getAdvancedButton();
    auto& hosting = home->getHostingButton();
    // "Advanced" leads to the console's Ringlo settings, which its firmware must offer.
    EXPECT_FALSE (advanced.isEnabled());
    EXPECT_TRUE (hosting.isEnabled());

    for (auto [text, offered] : { std::pair { "1.5.9", false }, std::pair { "", false }, std::pair { "1.6.0", true } })
    {
        consoleSets (ids::SYSTEM, 0, ids::systemFirmwareVersion, text);
        EXPECT_EQ (advanced.isEnabled(), offered) << text;
        EXPECT_FLOAT_EQ (advanced.getAlpha(), offered ? 1.0f : 0.4f) << text;
        EXPECT_TRUE (hosting.isEnabled()) << text;
    }

    EXPECT_EQ (home->getDivider(), juce::Rectangle<int> (15, 256, 710, 2));
    EXPECT_EQ (advanced.getBounds(), juce::Rectangle<int> (12, 273, 221, 45));
    EXPECT_EQ (hosting.getBounds(), juce::Rectangle<int> (258, 273, 221, 45));
    EXPECT_EQ (tile (2).getBounds(), juce::Rectangle<int> (505, 6, 221, 250));

    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, false);
    EXPECT_FALSE (advanced.isEnabled());
    EXPECT_FLOAT_EQ (hosting.getAlpha(), 0.4f);
    hosting.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_TRUE (navigation.get().empty());

    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, true);
    EXPECT_FLOAT_EQ (hosting.getAlpha(), 1.0f);
    hosting.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (navigation.get(), (std::deque<SIPConfigNav> { SIPConfigNav::Hosting }));

    advanced.triggerClick();
    testsupport::drainMessageLoop();
    EXPECT_EQ (shown, std::vector<bool> { false });
    EXPECT_EQ (uiMode.get(), VLT2UIMode (4));
    EXPECT_EQ (configTab.get(), 2);
    EXPECT_EQ (configButton.get(), 17);
    EXPECT_EQ (navigation.get().size(), 1u);
}

TEST_F (HomePageTest, PicturesOfEveryTileStateWithHostingOnAndOff)
{
    // Slot 1 on a channel, slot 2 on air with a console's code, slot 3 not assigned.
    setChannelSource (0, 16);
    setChannelSource (1, 17);
    consoleSets (ids::SIPCALLSLOTS, 1, ids::sipSlotCallAddress, "zorv:QX7T2M");
    setSlotState (1, "Active");
    testsupport::renderToPng (*home, "calling-home-ready-onair-notassigned.png");

    consoleSets (ids::SIPCALLSLOTS, 0, ids::sipSlotCallAddress, "sip:studio@example.org");
    setSlotState (0, "Connecting");
    clock.advance (3 * SIPUtils::connectingTickMs);
    setSlotState (2, "Idle");
    setChannelSource (2, 18);
    consoleSets (ids::SIPCALLSLOTS, 2, ids::sipSlotCallState, R"({"state":"Idle","reason":"486 Rejected"})");
    consoleSets (ids::SIPCALLSLOTS, 1, ids::sipSlotCallQuality, 1);
    testsupport::renderToPng (*home, "calling-home-connecting-onair-failed.png");

    consoleSets (ids::SIPCALLING, 0, ids::sipCallHostingToggleEnabled, false);
    setSlotState (0, R"({"state":"Idle","reason":"404 Not Found"})");
    setSlotState (1, R"({"state":"Idle","reason":"408 Request Timeout"})");
    testsupport::renderToPng (*home, "calling-home-failures-hosting-off.png");
}
