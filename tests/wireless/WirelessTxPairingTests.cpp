// The transmitter pairing panels of the settings header, through the main component's
// settings container, with a simulated PESKA receiver (70), its transmitters brought into
// radio contact by the test, and a Dravik receiver (106), which pairs at the unit itself.

#include "wireless/PeskaOnMain.h"

#include "engine/session/WirelessHandle.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    using namespace std::chrono_literals;
    using PairingState = WirelessDeviceTypes::PairingState;

    /** A press on the panel's link, as JUCE hands it to the panel listening to the label. */
    void pressLink (WirelessTxPairing& panel)
    {
        auto& link = panel.getActionLabel();
        const auto now = juce::Time::getCurrentTime();
        panel.mouseDown (testsupport::mouseEventAt (link, link, { 5, 5 }, now, now));
    }

    struct Shown
    {
        juce::String status, action;
        bool actionVisible;
    };

    Shown shownBy (WirelessTxPairing& panel)
    {
        return { panel.getStatusLabel().getText(), panel.getActionLabel().getText(), panel.getActionLabel().isVisible() };
    }
}

TEST (WirelessTxPairing, EachStateShowsItsTextsAndTheLinkWritesOnceAsStated)
{
    PeskaOnMain f;
    f.select (f.rxKey);
    auto& panel = f.pairing (1);
    ASSERT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.getTxLabel().getText(), "TX2:");
    EXPECT_EQ (f.pairing (0).getTxLabel().getText(), "TX1:");
    auto& pairing = f.state (f.rxKey).pairingState[1];

    struct Case
    {
        PairingState from;
        Shown shown;
        PairingState written;
        const char* picture;
    };

    const Case cases[] {
        { WirelessDeviceTypes::notPaired, { "Not Paired", "Pair", true }, WirelessDeviceTypes::pairing, "pairing-not-paired.png" },
        { WirelessDeviceTypes::pairing, { "Not Paired", "Pairing...", true }, WirelessDeviceTypes::notPaired, "pairing-pairing.png" },
        { WirelessDeviceTypes::paired, { "Disconnected", "Unpair", true }, WirelessDeviceTypes::notPaired, "pairing-disconnected.png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shown.action);
        ASSERT_TRUE (f.reportPairing (1, c.from));
        const auto shown = shownBy (panel);
        EXPECT_EQ (shown.status, c.shown.status);
        EXPECT_EQ (shown.action, c.shown.action);
        EXPECT_EQ (shown.actionVisible, c.shown.actionVisible);
        EXPECT_EQ (panel.getStatusLabel().findColour (juce::Label::textColourId), juce::Colour (0xff656565u));
        testsupport::renderToPng (f.container(), c.picture);

        f.rx->clearPackets();
        pressLink (panel);
        EXPECT_EQ (pairing.get(), c.written);
        ASSERT_TRUE (f.settle());
        const auto writes = f.rx->getWrites (25);
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0].bytes[2], (std::uint8_t) c.written);
        EXPECT_EQ (f.rx->countWrites (24), 0);
    }

    EXPECT_EQ (panel.getDescription(), "TX2: Not Paired Click to Pair");
}

TEST (WirelessTxPairing, APairedTransmitterShowsItsNameUnlessItIsTheFactoryDefault)
{
    struct Case
    {
        juce::String deviceName;
        int productCode;
        juce::String shown;
    };

    const Case cases[] {
        { "Wireless_SARN", 86, "Wireless SARN" },
        { "Interview A", 86, "Interview A" },
        { "", 86, "Wireless SARN" },
        { "Wireless_SARN", 41, "Wireless_SARN" },
        { "Wireless_LUMO", 95, "Wireless LUMO" },
        { "", 68, "Wireless PESKA" },
        { "", 77, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deviceName + " " + juce::String (c.productCode));
        EXPECT_EQ (WirelessTxPairing::transmitterName (c.deviceName, c.productCode), c.shown);
    }

    // Through the page: a SARN transmitter heard in slot 1 under its factory name.
    PeskaOnMain f;
    f.select (f.rxKey);
    ASSERT_TRUE (f.link (1, 86));
    f.session().findSessionInfo (f.transmitterKey (1)).name.set ("Wireless_SARN");
    ASSERT_TRUE (f.reportPairing (1, WirelessDeviceTypes::paired));
    auto& panel = f.pairing (1);
    EXPECT_TRUE (panel.isRefreshing());
    EXPECT_EQ (panel.getStatusLabel().getText(), "Wireless SARN");
    EXPECT_EQ (panel.getStatusLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (panel.getActionLabel().getText(), "Unpair");
    testsupport::renderToPng (f.container(), "pairing-paired.png");

    // A renamed transmitter shows at the next refresh, without a pairing change.
    f.session().findSessionInfo (f.transmitterKey (1)).name.set ("Boom");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getStatusLabel().getText() == "Boom"; }, 30s));
}

TEST (WirelessTxPairing, PairLeadsToTheFoundTransmitterOrSaysNoneWasFound)
{
    // The receiver searches as a unit does: it finds the transmitter offered for pairing, or
    // gives up after its window; the panel ends on the transmitter, or on a notice.
    struct Case
    {
        const char* name;
        std::uint16_t offered;
        Shown end;
        bool announced;
    };

    const Case cases[] {
        { "found", 68, { "Wireless PESKA", "Unpair", true }, false },
        { "none found", 0, { "No Transmitter Found", "Pair", true }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray announced;
        const auto previous = Announcements::setPresenter ([&] (juce::Component&, const juce::String& text) { announced.add (text); });
        PeskaOnMain f;
        f.rx->setPairingWindow (1500);

        if (c.offered != 0)
            f.rx->offerForPairing (peers::SimulatedWireless::transmitterInContact (c.offered, 0x5a17, { 1, 2, 3 }), 500);

        f.select (f.rxKey);
        auto& panel = f.pairing (0);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getActionLabel().getText() == "Pair"; }, 30s));

        pressLink (panel);
        EXPECT_EQ (shownBy (panel).action, "Pairing...");
        EXPECT_FALSE (f.pairing (1).getActionLabel().isEnabled());
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.rx->isPairing (0); }, 30s));

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return shownBy (panel).action == c.end.action && shownBy (panel).status == c.end.status; }, 30s))
            << shownBy (panel).status << " / " << shownBy (panel).action;
        EXPECT_TRUE (f.pairing (1).getActionLabel().isEnabled());
        EXPECT_EQ (panel.showsSearchFailed(), c.announced);
        EXPECT_EQ (announced.contains ("No Transmitter Found"), c.announced);
        testsupport::renderToPng (f.container(), juce::String ("pairing-search-") + (c.offered != 0 ? "found" : "none") + ".png");

        // The next press starts again, and the notice goes.
        if (c.offered == 0)
        {
            pressLink (panel);
            EXPECT_EQ (shownBy (panel).status, "Not Paired");
            EXPECT_EQ (shownBy (panel).action, "Pairing...");
        }

        Announcements::setPresenter (previous);
    }
}

TEST (WirelessTxPairing, WhileTheOtherSlotPairsTheLinkIsDisabledAndIgnoresPresses)
{
    PeskaOnMain f;
    f.select (f.rxKey);
    auto& first = f.state (f.rxKey).pairingState[0];
    auto& second = f.state (f.rxKey).pairingState[1];
    auto& panel = f.pairing (1);

    // The panel sees the other slot at its next refresh.
    first.set (WirelessDeviceTypes::pairing);
    ASSERT_TRUE (f.settle());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! panel.getActionLabel().isEnabled(); }, 30s));
    EXPECT_EQ (panel.getActionLabel().getText(), "Pair");
    f.rx->clearPackets();
    pressLink (panel);
    EXPECT_EQ (second.get(), WirelessDeviceTypes::notPaired);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (25), 0);

    // Slot 0 leaves pairing: the next refresh gives the link back.
    first.set (WirelessDeviceTypes::notPaired);
    ASSERT_TRUE (f.settle());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.getActionLabel().isEnabled(); }, 30s));
    pressLink (panel);
    EXPECT_EQ (second.get(), WirelessDeviceTypes::pairing);
}

TEST (WirelessTxPairing, ADravikReceiverShowsNotConnectedAndRePairWithoutTheLink)
{
    PeskaOnMain f ({ .dravikReceiver = true });
    f.select (f.dravikKey);
    auto& panel = f.pairing (0);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return panel.receiverUid.get() == f.dravikKey && panel.isVisible(); }));
    auto& pairing = f.state (f.dravikKey).pairingState[0];

    const std::pair<PairingState, Shown> cases[] {
        { WirelessDeviceTypes::notPaired, { "Not Connected", "Re-Pair", false } },
        { WirelessDeviceTypes::pairing, { "Not Connected", "Pairing...", false } },
        { WirelessDeviceTypes::paired, { "Disconnected", "Unpair", false } },
    };

    for (const auto& [state, expected] : cases)
    {
        SCOPED_TRACE ((int) state);
        pairing.forceSet (state);
        const auto shown = shownBy (panel);
        EXPECT_EQ (shown.status, expected.status);
        EXPECT_EQ (shown.action, expected.action);
        EXPECT_FALSE (shown.actionVisible);
    }

    pairing.forceSet (WirelessDeviceTypes::notPaired);
    testsupport::renderToPng (f.container(), "pairing-dravik.png");
}

TEST (WirelessTxPairing, WithoutAHeldReceiverAPressWritesNothingAndTheRefreshStops)
{
    PeskaOnMain f;
    f.select (f.rxKey);
    auto& panel = f.pairing (0);

    // The device-list signal starts the refresh.
    ASSERT_TRUE (f.link (1, 68));
    EXPECT_TRUE (panel.isRefreshing());

    // The no-device key: nothing lands in the session's shared default record.
    auto& fallback = f.session().getWirelessState (noDeviceUID).pairingState[0];
    const auto before = fallback.get();
    panel.receiverUid.set (noDeviceUID);
    pressLink (panel);
    EXPECT_EQ (fallback.get(), before);

    // A receiver the session no longer holds.
    panel.receiverUid.set (f.rxKey);
    f.rx->unplug();
    ASSERT_TRUE (f.waitForHeld (f.rxKey, false));
    EXPECT_FALSE (panel.isRefreshing());
    pressLink (panel);
    EXPECT_EQ (f.session().getWirelessState (f.rxKey).pairingState[0].get(), before);
}

TEST (WirelessTxPairing, APanelDestroyedWhileItsRefreshRunsIsLeftAlone)
{
    PeskaOnMain f;
    auto panel = std::make_unique<WirelessTxPairing> (WirelessHandle { f.session() }, 0);
    panel->receiverUid.set (f.rxKey);
    ASSERT_TRUE (f.link (0, 68));
    ASSERT_TRUE (panel->isRefreshing());
    panel.reset();
    testsupport::runMessageLoopFor (700ms);
    ASSERT_TRUE (f.link (0, 0));
}
