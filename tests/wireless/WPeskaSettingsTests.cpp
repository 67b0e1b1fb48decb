// The PESKA page and its transmitter panels through the main component's settings container,
// with a simulated PESKA receiver (70), the transmitters the test brings into its radio
// contact, and a lone PESKA transmitter (68).

#include "wireless/PeskaOnMain.h"

#include "engine/session/WirelessHandle.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/XdgOpenStandIn.h"
#include "support/NeedsDisplay.h"

#include <functional>

namespace
{
    using namespace std::chrono_literals;
    using Mode = WirelessDeviceTypes::GainAssistMode;

    void pressPeska (juce::Button& b)
    {
        testsupport::click (b, b.getLocalBounds().getCentre());
    }

    /** A press on an information glyph, as JUCE hands it to the component listening to it. */
    void pressInfo (juce::Component& listener, juce::Component& glyph)
    {
        const auto now = juce::Time::getCurrentTime();
        listener.mouseDown (testsupport::mouseEventAt (glyph, glyph, { 5, 5 }, now, now));
    }

    /** Whether a picture is drawn at the place, within the pixel its anti-aliased edges
        may round to. */
    void expectDrawnAt (juce::Drawable& picture, juce::Point<int> place)
    {
        const auto drawn = picture.getBoundsInParent().getPosition();
        EXPECT_NEAR (drawn.x, place.x, 1) << "picture x";
        EXPECT_NEAR (drawn.y, place.y, 1) << "picture y";
    }
}

TEST (WPeskaSettings, ALoneTransmitterShowsTheGainAssistanceAndLedsOnly)
{
    PeskaOnMain f ({ .loneTransmitter = true });
    auto& page = f.open (f.txKey);
    EXPECT_EQ (page.getHeight(), 230);

    EXPECT_TRUE (page.getTovimoButton().isVisible());
    EXPECT_TRUE (page.getLedsButton().isVisible());
    EXPECT_TRUE (page.getInfoIcon().isVisible());
    EXPECT_TRUE (page.getBatteryIndicator().isVisible());
    EXPECT_TRUE (page.getStartDiagnosticsButton().isVisible());
    EXPECT_TRUE (page.getTxBadge().isVisible());

    for (juce::Component* c : { (juce::Component*) &page.getPeskaMicButton(), (juce::Component*) &page.getCoarseGainButton(),
                                (juce::Component*) &page.getOutputModeButton(), (juce::Component*) &page.getTransmitterPanel (0),
                                (juce::Component*) &page.getTransmitterPanel (1), (juce::Component*) &page.getRxBadge(),
                                (juce::Component*) &page.getOutputIcon() })
        EXPECT_FALSE (c->isVisible());

    expectDrawnAt (page.getTxBadge(), { 425, 11 });
    EXPECT_EQ (page.getTovimoButton().getBounds(), juce::Rectangle<int> (377, 45, 56, 56));
    EXPECT_EQ (page.getLedsButton().getBounds(), juce::Rectangle<int> (453, 45, 56, 56));
    expectDrawnAt (page.getInfoIcon(), { 427, 109 });
    EXPECT_FALSE (f.pairing (0).isVisible());
    testsupport::renderToPng (f.container(), "wpeska-transmitter.png");
}

TEST (WPeskaSettings, AReceiverGivesEachPanelTheTransmitterOfItsSlot)
{
    PeskaOnMain f;
    ASSERT_TRUE (f.link (1, 68));
    auto& page = f.open (f.rxKey);
    EXPECT_EQ (page.getHeight(), 230);

    EXPECT_EQ (page.getTransmitterPanel (0).transmitterUid.get(), noDeviceUID);
    EXPECT_EQ (page.getTransmitterPanel (1).transmitterUid.get(), f.transmitterKey (1));
    EXPECT_FALSE (page.getTxBadge().isVisible());

    for (juce::Component* c : { (juce::Component*) &page.getPeskaMicButton(), (juce::Component*) &page.getCoarseGainButton(),
                                (juce::Component*) &page.getOutputModeButton(), (juce::Component*) &page.getTransmitterPanel (0),
                                (juce::Component*) &page.getTransmitterPanel (1), (juce::Component*) &page.getRxBadge(),
                                (juce::Component*) &page.getOutputIcon(), (juce::Component*) &page.getTovimoButton() })
        EXPECT_TRUE (c->isVisible());

    EXPECT_EQ (page.getPeskaMicButton().getBounds(), juce::Rectangle<int> (40, 45, 56, 56));
    EXPECT_EQ (page.getTovimoButton().getBounds(), juce::Rectangle<int> (116, 45, 56, 56));
    EXPECT_EQ (page.getOutputModeButton().getBounds(), juce::Rectangle<int> (192, 45, 56, 56));
    EXPECT_EQ (page.getCoarseGainButton().getBounds(), juce::Rectangle<int> (268, 45, 56, 56));
    EXPECT_EQ (page.getLedsButton().getBounds(), juce::Rectangle<int> (344, 45, 56, 56));
    EXPECT_EQ (page.getTransmitterPanel (0).getBounds(), juce::Rectangle<int> (466, 11, 152, 126));
    EXPECT_EQ (page.getTransmitterPanel (1).getBounds(), juce::Rectangle<int> (674, 11, 152, 126));
    expectDrawnAt (page.getOutputIcon(), { 286, 14 });
    expectDrawnAt (page.getInfoIcon(), { 167, 109 });

    // The empty slot shows only its badge, dimmed.
    auto& empty = page.getTransmitterPanel (0);
    EXPECT_NEAR (empty.getBadge().getAlpha(), 0.5, 0.01);
    EXPECT_FALSE (empty.getTovimoButton().isVisible());
    EXPECT_FALSE (empty.getPadButton().isVisible());
    EXPECT_FALSE (empty.getMicGain().isVisible());
    EXPECT_NEAR (page.getTransmitterPanel (1).getBadge().getAlpha(), 1.0, 0.01);

    // Both slots, then the first leaves: its panel goes back to the null key.
    ASSERT_TRUE (f.link (0, 86));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getTransmitterPanel (0).transmitterUid.get() == f.transmitterKey (0); }));
    ASSERT_TRUE (f.reportPairing (0, WirelessDeviceTypes::paired));
    ASSERT_TRUE (f.reportPairing (1, WirelessDeviceTypes::paired));
    testsupport::renderToPng (f.container(), "wpeska-receiver-two-transmitters.png");

    ASSERT_TRUE (f.link (0, 0));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getTransmitterPanel (0).transmitterUid.get() == noDeviceUID; }));
    EXPECT_EQ (page.getTransmitterPanel (1).transmitterUid.get(), f.transmitterKey (1));
}

TEST (WPeskaSettings, AnUnrelatedDeviceListSignalChangesNoPanelKey)
{
    PeskaOnMain f;
    ASSERT_TRUE (f.link (1, 68));
    auto& page = f.open (f.rxKey);
    int changes = 0;
    sigslot::scoped_connection first = page.getTransmitterPanel (0).transmitterUid.changing.connect ([&] (DeviceUID) { ++changes; });
    sigslot::scoped_connection second = page.getTransmitterPanel (1).transmitterUid.changing.connect ([&] (DeviceUID) { ++changes; });

    f.session().deviceListChanged (DeviceUID { 4711, DeviceKind::lumo2Receiver });
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (page.getTransmitterPanel (1).transmitterUid.get(), f.transmitterKey (1));
}

TEST (WPeskaSettings, GainAssistanceCyclesAutoDynamicOffAndEachStepReachesTheUnitOnce)
{
    PeskaOnMain f;
    auto& page = f.open (f.rxKey);
    auto& mode = f.state (f.rxKey).gainAssistMode;
    mode.set (Mode (0));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (page.getTovimoButton().getButtonText(), "Auto");

    struct Step
    {
        int to;
        const char* shown;
    };

    for (auto s : { Step { 1, "Dynamic" }, Step { 2, "Off" }, Step { 0, "Auto" } })
    {
        SCOPED_TRACE (s.shown);
        f.rx->clearPackets();
        pressPeska (page.getTovimoButton());
        EXPECT_EQ ((int) mode.get(), s.to);
        ASSERT_TRUE (f.settle());
        EXPECT_EQ (page.getTovimoButton().getButtonText(), s.shown);
        const auto writes = f.rx->getWrites (21);
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0].bytes[2], (std::uint8_t) s.to);
    }

    // A manual mode of 5 is Off: the next click gives Auto.
    mode.set (Mode (5));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (page.getTovimoButton().getButtonText(), "Off");
    pressPeska (page.getTovimoButton());
    EXPECT_EQ ((int) mode.get(), 0);

    // The receiver's own microphone.
    auto& mic = f.state (f.rxKey).receiverMic;
    mic.set (0);
    EXPECT_EQ (page.getPeskaMicButton().getButtonText(), "Off");
    pressPeska (page.getPeskaMicButton());
    EXPECT_EQ (mic.get(), 1);
    EXPECT_EQ (page.getPeskaMicButton().getButtonText(), "On");
    EXPECT_TRUE (page.getPeskaMicButton().getToggleState());
}

TEST (WPeskaSettings, WithoutTheSplitChoiceModeIsDisabledAndItsCaptionDimmed)
{
    PeskaOnMain f;
    auto& page = f.open (f.rxKey);
    auto& available = f.state (f.rxKey).outputModeAvailable;

    available.forceSet (false);
    EXPECT_FALSE (page.getOutputModeButton().isEnabled());
    EXPECT_NEAR (page.getOutputModeLabel().getAlpha(), 0.5, 0.01);
    const auto before = f.state (f.rxKey).outputMode.get();
    pressPeska (page.getOutputModeButton());
    EXPECT_EQ (f.state (f.rxKey).outputMode.get(), before);

    available.forceSet (true);
    EXPECT_TRUE (page.getOutputModeButton().isEnabled());
    EXPECT_NEAR (page.getOutputModeLabel().getAlpha(), 1.0, 0.01);
    EXPECT_EQ (page.getHeight(), 230);
}

TEST (WPeskaSettings, TransmitterPanelsOfferTheControlsOfTheirProduct)
{
    PeskaOnMain f;
    ASSERT_TRUE (f.link (0, 86));
    ASSERT_TRUE (f.link (1, 68));
    auto& page = f.open (f.rxKey);
    auto& sarn = page.getTransmitterPanel (0);
    auto& peska = page.getTransmitterPanel (1);
    auto& sarnState = f.state (f.transmitterKey (0));
    auto& peskaState = f.state (f.transmitterKey (1));

    // SARN-platform transmitter, Off at 10 dB: the gain control is live.
    sarnState.gainAssistMode.set (Mode (12));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (sarn.getTovimoButton().getButtonText(), "Off");
    EXPECT_EQ (sarn.getMicGain().value.get(), 10);
    EXPECT_TRUE (sarn.getMicGain().isEnabled());
    EXPECT_NEAR (sarn.getMicGainLabel().getAlpha(), 1.0, 0.01);
    EXPECT_FALSE (sarn.getPadButton().isVisible());

    sarn.getMicGain().value.set (11);
    EXPECT_EQ (sarnState.micGain.get(), 11);
    EXPECT_EQ ((int) sarnState.gainAssistMode.get(), 13);

    // In Auto the gain control is dimmed and writes nothing.
    sarnState.gainAssistMode.set (Mode (0));
    EXPECT_FALSE (sarn.getMicGain().isEnabled());
    EXPECT_NEAR (sarn.getMicGainLabel().getAlpha(), 0.5, 0.01);
    sarn.getMicGain().value.set (4);
    EXPECT_EQ (sarnState.micGain.get(), 11);
    EXPECT_EQ ((int) sarnState.gainAssistMode.get(), 0);

    // Dynamic with a manual gain of 7: off brings the gain back on 86, plain Off on 68.
    for (auto [panel, state, expected] : { std::tuple { &sarn, &sarnState, 9 }, std::tuple { &peska, &peskaState, 2 } })
    {
        SCOPED_TRACE (expected);
        state->gainAssistMode.set (Mode (1));
        state->micGain.set (7);
        pressPeska (panel->getTovimoButton());
        EXPECT_EQ ((int) state->gainAssistMode.get(), expected);
        pressPeska (panel->getTovimoButton());
        EXPECT_EQ ((int) state->gainAssistMode.get(), 0);
    }

    ASSERT_TRUE (f.settle());
    testsupport::renderToPng (page, "wpeska-transmitter-panels.png");

    // Layouts: without a gain control the button is centred, with one it moves left.
    EXPECT_FALSE (peska.getMicGain().isVisible());
    EXPECT_EQ (peska.getTovimoButton().getBounds().getX(), 48);
    EXPECT_NEAR (peska.getInfoIcon().getBoundsInParent().getX(), 99, 1);
    EXPECT_EQ (sarn.getTovimoButton().getBounds().getX(), 10);
    EXPECT_NEAR (sarn.getInfoIcon().getBoundsInParent().getX(), 61, 1);
    EXPECT_EQ (sarn.getMicGain().getBounds(), juce::Rectangle<int> (86, 34, 56, 56));
}

TEST (WPeskaSettings, ALumo2TransmitterPanelShowsThePadAndAGainPanelLaysOutAsTheLumo)
{
    PeskaOnMain f;
    ASSERT_TRUE (f.link (0, 45));
    ASSERT_TRUE (f.link (1, 95));
    auto& page = f.open (f.rxKey);
    auto& lumo2 = page.getTransmitterPanel (0);
    auto& pad = f.state (f.transmitterKey (0)).padSetting;

    pad.set (0);
    ASSERT_TRUE (f.settle());
    EXPECT_TRUE (lumo2.getPadButton().isVisible());
    EXPECT_FALSE (lumo2.getTovimoButton().isVisible());
    EXPECT_EQ (lumo2.getPadButton().getButtonText(), "On");
    EXPECT_TRUE (lumo2.getPadButton().getToggleState());
    pressPeska (lumo2.getPadButton());
    EXPECT_EQ (pad.get(), 1);
    EXPECT_EQ (lumo2.getPadButton().getButtonText(), "Off");
    EXPECT_FALSE (lumo2.getPadButton().getToggleState());
    EXPECT_EQ (lumo2.getPadButton().getBounds().getX(), 48);

    auto& lumo = page.getTransmitterPanel (1);
    EXPECT_TRUE (lumo.getMicGain().isVisible());
    EXPECT_EQ (lumo.getTovimoButton().getBounds().getX(), 10);
    EXPECT_NEAR (lumo.getInfoIcon().getBoundsInParent().getX(), 61, 1);
    EXPECT_EQ (lumo.getMicGain().getBounds().getX(), 86);
    ASSERT_TRUE (f.settle());
    testsupport::renderToPng (page, "wpeska-lumo-panels.png");
}

TEST (WPeskaSettings, WithoutAHeldDeviceEditsWriteNothing)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    PeskaOnMain f;

    // Every change of the session's shared default record while the panel or page is edited.
    auto& fallback = f.session().getWirelessState (noDeviceUID);
    int writes = 0;
    bool counting = false;
    auto count = [&] (auto) {
        if (counting)
            ++writes;
    };
    sigslot::scoped_connection watched[] { fallback.gainAssistMode.changed.connect (count), fallback.micGain.changed.connect (count),
                                           fallback.padSetting.changed.connect (count), fallback.receiverMic.changed.connect (count) };
    auto edit = [&] (const std::function<void()>& action) {
        counting = true;
        action();
        counting = false;
    };

    // A panel under the null key.
    WPeskaSettings::TxThruSettings panel (WirelessHandle { f.session() }, false);
    panel.setSize (152, 126);
    edit ([&] {
        pressPeska (panel.getTovimoButton());
        pressPeska (panel.getPadButton());
        panel.getMicGain().value.set (3);
    });

    // A panel whose transmitter has left.
    ASSERT_TRUE (f.link (0, 86));
    panel.transmitterUid.set (f.transmitterKey (0));
    ASSERT_TRUE (f.link (0, 0));
    edit ([&] {
        pressPeska (panel.getTovimoButton());
        panel.getMicGain().value.set (5);
    });

    // The page under the null key.
    auto& page = f.page();
    page.deviceUid.set (noDeviceUID);
    edit ([&] {
        pressPeska (page.getTovimoButton());
        pressPeska (page.getPeskaMicButton());
    });

    EXPECT_EQ (writes, 0);
}

TEST (WPeskaSettings, TheHelpGlyphsOpenTheSetAddressAsOneArgumentAndNothingElse)
{
    testsupport::XdgOpenStandIn xdgOpen;
    const auto& marker = xdgOpen.marker;

    PeskaOnMain f;
    ASSERT_TRUE (f.link (1, 68));
    auto& page = f.open (f.rxKey);
    auto& setting = f.settings->peskaGainModeHelpPage;
    auto lines = [&] { return xdgOpen.lines(); };

    const juce::String address = "https://help.example.com/peska/gain-modes?a=1&b=2";
    setting.set (address);
    pressInfo (page, page.getInfoIcon());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return xdgOpen.calls.existsAsFile() && lines().size() == 1; }));
    EXPECT_EQ (lines()[0], "1|" + address + "|");

    auto& panel = page.getTransmitterPanel (1);
    pressInfo (panel, panel.getInfoIcon());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return lines().size() == 2; }));
    EXPECT_EQ (lines()[1], "1|" + address + "|");

    for (const auto& refused : { juce::String ("https://help.example.com/$(touch " + marker.getFullPathName() + ")"), juce::String() })
    {
        SCOPED_TRACE (refused);
        setting.set (refused);
        pressInfo (page, page.getInfoIcon());
        pressInfo (panel, panel.getInfoIcon());
    }

    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (lines().size(), 2);
    EXPECT_FALSE (marker.exists());
}
