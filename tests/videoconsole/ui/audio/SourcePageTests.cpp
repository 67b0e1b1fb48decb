// The source page of the video console's audio processing window, hosted alone over the
// session's slots holding simulated video consoles on loopback: what it shows for each kind of
// source, what its controls send (each once), what the console's reports show at once, the
// link and unlink moves and the meter subscription; and how it refuses bad input.

#include "support/MouseEvents.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/audio/AudioSourceIndex.h"
#include "videoconsole/ui/audio/SourcePanel.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include <limits>

namespace sourcepage
{
    using audiopages::msg;

    juce::OSCArgument text (const char* t) { return juce::OSCArgument (juce::String (t)); }

    /** The page over its own window state (device, source, keep-open) and dialogues. */
    struct SourcePage : audiopages::HostedAudioPanel<SourcePanel>
    {
        explicit SourcePage (Session& session) : HostedAudioPanel (session, 859) {}
    };

    /** The names of the page's controls that are visible, in a fixed order; a label shown
        apart from its control is named too. */
    juce::String visibleControls (SourcePanel& p)
    {
        const std::pair<juce::Component*, const char*> named[] = {
            { &p.inputTypeSelector, "type" },
            { &p.p48Toggle, "p48" },
            { &p.linkButton, "link" },
            { &p.unlinkButton, "unlink" },
            { &p.pairButton, "pair" },
            { &p.searchingButton, "searching" },
            { &p.unpairButton, "unpair" },
            { &p.statusLabel, "status" },
            { &p.transmitterPadButton, "txPad" },
            { &p.selvanoButton, "selvano" },
            { &p.usbTypePanel, "usbType" },
            { &p.usbHighPassPanel, "hpf" },
            { &p.hfBoostToggle, "hfBoost" },
            { &p.usbPadToggle, "usbPad" },
            { &p.updateRequiredOverlay, "update" },
            { &p.turnOnButton, "turnOn" },
            { &p.turnOffButton, "turnOff" },
            { &p.disconnectButton, "disconnect" },
            { &p.aphexPanel, "aphex" },
        };

        juce::StringArray names;

        for (auto [c, name] : named)
            if (c->isVisible())
                names.add (name);

        for (auto [control, label, name] : { std::tuple<juce::Component*, juce::Component*, const char*> { &p.inputTypeSelector, &p.inputTypeLabel, "typeLabel" },
                                             { &p.p48Toggle, &p.p48Label, "p48Label" },
                                             { &p.usbTypePanel, &p.usbInputTypeLabel, "usbTypeLabel" },
                                             { &p.usbPadToggle, &p.usbPadLabel, "usbPadLabel" } })
            if (control->isVisible() != label->isVisible())
                names.add (juce::String ("mismatched ") + name);

        return names.joinIntoString (" ");
    }

    struct ShownRow
    {
        const char* what;
        std::vector<juce::OSCMessage> reports;   // the console's, before the page moves
        int source;
        const char* visible;
        std::pair<int, int> range;
        int offset;
        bool stereoMeter;
        const char* bluetooth;   // the Bluetooth text, lines joined by "|"
    };

    juce::String bluetoothLines (const SourcePanel& p)
    {
        return p.getBluetoothText().getText().replace ("\n", "|");
    }
}

TEST (SourcePage, EachKindOfSourceShowsItsControlsGainRangeOffsetAndMeterChannels)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    SourcePage page (consoles.session());
    page.show (consoles.key(), 33);

    const auto none = std::vector<juce::OSCMessage> {};
    const ShownRow rows[] = {
        { "combo 1, condenser", { msg ("/audioSource/1/type", { 3 }) }, 0, "type p48 link aphex", { 0, 76 }, 0, false, "" },
        { "combo 1-2 linked, line-in", { msg ("/audioSource/3/type", { 0 }) }, 2, "type unlink aphex", { 0, 76 }, 0, true, "" },
        { "wireless 1, a paired WLUMO2",
          { msg ("/wirelessAudioSource/4/state", { 2 }), msg ("/wirelessAudioSource/4/connected", { 1 }), msg ("/wirelessAudioSource/4/type", { 0 }),
            msg ("/wirelessAudioSource/4/battery_level", { 80 }), msg ("/wirelessAudioSource/4/signal_quality", { 60 }) },
          3,
          "unpair status txPad aphex",
          { -12, 12 },
          0,
          false,
          "" },
        { "wireless 1, a Quillet in Selvano Auto", { msg ("/wirelessAudioSource/4/type", { 3 }), msg ("/wirelessAudioSource/4/gain_assist", { 0 }) }, 3, "unpair status selvano aphex", { 0, 30 }, 0, false, "" },
        { "an HDMI right channel", none, 8, "link aphex", { -24, 0 }, 0, false, "" },
        { "Bluetooth off", { msg ("/device/bt/discover", { 0 }), msg ("/device/bt/status", { text (""), text (""), text ("") }) }, 19, "turnOn aphex", { -24, 0 }, 0, true, "BLUETOOTH IS OFF" },
        { "Bluetooth discoverable", { msg ("/device/bt/discover", { 1 }) }, 19, "turnOff aphex", { -24, 0 }, 0, true, "NOW DISCOVERABLE AS|Loopback console" },
        { "Bluetooth paired", { msg ("/device/bt/status", { text ("1"), text ("Phone"), text ("") }) }, 19, "disconnect aphex", { -24, 0 }, 0, true, "PAIRED TO|Phone" },
        { "Bluetooth confirming a PIN while paired", { msg ("/device/bt/status", { text ("1"), text ("Phone"), text ("4711") }) }, 19, "aphex", { -24, 0 }, 0, true, "PIN CODE|4711" },
        { "USB pair with a Clipra KVG", { msg ("/usbHostingAudioSource/24/pid", { 26 }) }, 23, "usbType hpf hfBoost usbPad aphex", { 0, 41 }, 0, false, "" },
        { "USB channel with a Clipra KVG", { msg ("/usbHostingAudioSource/26/pid", { 26 }) }, 25, "link usbType aphex", { 0, 41 }, 0, false, "" },
        { "USB pair with a Talvo USB", { msg ("/usbHostingAudioSource/24/pid", { 74 }) }, 23, "usbType hpf aphex", { 0, 41 }, 22, false, "" },
        { "USB pair with a hosted console", { msg ("/usbHostingAudioSource/24/pid", { 38 }) }, 23, "usbType aphex", { 0, 41 }, 0, false, "" },
        { "USB pair with a wireless receiver", { msg ("/usbHostingAudioSource/24/pid", { 97 }) }, 23, "unlink usbType aphex", { 0, 41 }, 0, false, "" },
        { "USB pair without a device", { msg ("/usbHostingAudioSource/24/pid", { 0 }) }, 23, "aphex", { -24, 0 }, 0, true, "" },
        { "no source", none, 33, "aphex", { 0, 0 }, 0, false, "" },
        { "-1, what closing writes", none, -1, "aphex", { 0, 0 }, 0, false, "" },
        { "the largest int", none, std::numeric_limits<int>::max(), "aphex", { 0, 0 }, 0, false, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ASSERT_TRUE (consoles.reportAndRoute (0, row.reports));
        page.moveTo (row.source);

        EXPECT_EQ (visibleControls (page.panel), row.visible);
        EXPECT_EQ (page.panel.levelPanel.range.get(), row.range);
        EXPECT_EQ (page.panel.levelPanel.offset.get(), row.offset);
        EXPECT_EQ (page.panel.meter.isStereo.get(), row.stereoMeter);
        EXPECT_EQ (bluetoothLines (page.panel), row.bluetooth);
        EXPECT_EQ (page.panel.getShownSource(), AudioSourceIndex::isSource (row.source) ? row.source : AudioSourceIndex::none);
    }

    // Details of some of those rows.
    page.moveTo (0);
    EXPECT_EQ (page.panel.linkButton.getText(), "LINK 1-2");
    page.moveTo (8);
    EXPECT_EQ (page.panel.linkButton.getText(), "LINK HDMI");

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/type", { 0 }), msg ("/wirelessAudioSource/4/pad", { 1 }) }));
    page.moveTo (3);
    EXPECT_EQ (page.panel.statusLabel.getText(), "WLUMO2");
    EXPECT_EQ (page.panel.transmitterPadButton.getButtonText(), "PAD: ON");
    EXPECT_TRUE (page.panel.levelPanel.isEnabled()) << "a WLUMO2 leaves the gain to the page";
    ASSERT_NE (page.panel.getBatteryIcon(), nullptr);
    ASSERT_NE (page.panel.getSignalIcon(), nullptr);

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/type", { 3 }) }));
    EXPECT_EQ (page.panel.selvanoButton.getButtonText(), "SELVANO: AUTO");
    EXPECT_EQ (page.panel.selvanoButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff1fd6efu));
    EXPECT_FALSE (page.panel.levelPanel.isEnabled()) << "the transmitter sets its own gain";

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/pid", { 74 }) }));
    page.moveTo (23);
    EXPECT_TRUE (page.panel.usbHighPassPanel.lowStepIs60Hz.get());
    EXPECT_FALSE (page.panel.usbHighPassPanel.offers150Hz.get());
    EXPECT_EQ (page.panel.levelPanel.getDisplayedText(), juce::String (consoles.mirror().audioSources[23].level.get() + 22));
}

TEST (SourcePage, EachControlReachesTheConsoleExactlyOnce)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    SourcePage page (consoles.session());
    page.show (consoles.key(), 33);
    auto& p = page.panel;

    struct Row
    {
        const char* what;
        std::vector<juce::OSCMessage> setup;
        int source;
        std::function<void()> act;
        std::vector<juce::String> sent;
    };

    const std::vector<Row> rows {
        { "a gain step", { msg ("/audioSource/1/level", { 10 }) }, 0, [&] { testsupport::triggerClickAndDrain (p.levelPanel.getPlusButton()); }, { "/audioSource/1/level i:11" } },
        { "P48", { msg ("/audioSource/1/type", { 3 }), msg ("/audioSource/1/p48", { 0 }) }, 0, [&] { testsupport::triggerClickAndDrain (p.p48Toggle); }, { "/audioSource/1/p48 i:1" } },
        { "PAIR", { msg ("/wirelessAudioSource/4/state", { 0 }) }, 3, [&] { testsupport::triggerClickAndDrain (p.pairButton); }, { "/wirelessAudioSource/4/state i:1" } },
        { "UNPAIR",
          { msg ("/wirelessAudioSource/4/state", { 2 }), msg ("/wirelessAudioSource/4/connected", { 1 }), msg ("/wirelessAudioSource/4/type", { 3 }),
            msg ("/wirelessAudioSource/4/gain_assist", { 0 }) },
          3,
          [&] { testsupport::triggerClickAndDrain (p.unpairButton); },
          { "/wirelessAudioSource/4/state i:0" } },
        { "Selvano Auto to Dynamic", { msg ("/wirelessAudioSource/4/state", { 2 }) }, 3, [&] { testsupport::triggerClickAndDrain (p.selvanoButton); }, { "/wirelessAudioSource/4/gain_assist i:1" } },
        { "Selvano Dynamic to Off, which sets the gain", { msg ("/audioSource/4/level", { 5 }) }, 3, [&] { testsupport::triggerClickAndDrain (p.selvanoButton); }, { "/wirelessAudioSource/4/gain_assist i:2", "/audioSource/4/level i:20" } },
        { "Selvano Off to Auto", {}, 3, [&] { testsupport::triggerClickAndDrain (p.selvanoButton); }, { "/wirelessAudioSource/4/gain_assist i:0" } },
        { "the transmitter's PAD", { msg ("/wirelessAudioSource/4/type", { 0 }), msg ("/wirelessAudioSource/4/pad", { 0 }) }, 3, [&] { testsupport::triggerClickAndDrain (p.transmitterPadButton); }, { "/wirelessAudioSource/4/pad i:1" } },
        { "the USB device's PAD", { msg ("/usbHostingAudioSource/24/pid", { 26 }) }, 23, [&] { testsupport::triggerClickAndDrain (p.usbPadToggle); }, { "/usbHostingAudioSource/24/pad i:1" } },
        { "HF boost", {}, 23, [&] { testsupport::triggerClickAndDrain (p.hfBoostToggle); }, { "/usbHostingAudioSource/24/hfboost i:1" } },
        { "HPF to its low step", {}, 23, [&] { testsupport::click (p.usbHighPassPanel); }, { "/usbHostingAudioSource/24/hpf i:1" } },
        { "HPF to its high step", {}, 23, [&] { testsupport::click (p.usbHighPassPanel); }, { "/usbHostingAudioSource/24/hpf i:2" } },
        { "HPF back to off", {}, 23, [&] { testsupport::click (p.usbHighPassPanel); }, { "/usbHostingAudioSource/24/hpf i:0" } },
        { "TURN ON", { msg ("/device/bt/discover", { 0 }) }, 19, [&] { testsupport::triggerClickAndDrain (p.turnOnButton); }, { "/device/bt/discover i:1" } },
        { "DISCONNECT", { msg ("/device/bt/status", { text ("1"), text ("Phone"), text ("") }) }, 19, [&] { testsupport::triggerClickAndDrain (p.disconnectButton); }, { "/device/bt/unpair" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ASSERT_TRUE (consoles.reportAndRoute (0, row.setup));
        page.moveTo (row.source);
        consoles.sentSinceLastLook();
        row.act();
        EXPECT_EQ (consoles.sentSinceLastLook(), row.sent);
    }
}

TEST (SourcePage, TheConsolesReportsShowAtOnce)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    SourcePage page (consoles.session());
    auto& p = page.panel;

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/state", { 0 }) }));
    page.show (consoles.key(), 3);
    EXPECT_TRUE (p.pairButton.isVisible());

    // Pairing: the searching button and nothing else; then paired and connected.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/state", { 1 }) }));
    EXPECT_EQ (visibleControls (p), "searching aphex");
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/state", { 2 }) }));
    EXPECT_EQ (p.statusLabel.getText(), "DISCONNECTED");
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/type", { 1 }), msg ("/wirelessAudioSource/4/connected", { 1 }),
                                               msg ("/wirelessAudioSource/4/record", { 1 }) }));
    EXPECT_EQ (p.statusLabel.getText(), "Wireless SARN");
    EXPECT_TRUE (p.isRecordDotShown());

    // Battery and signal rebuild their icons.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/battery_level", { 0 }), msg ("/wirelessAudioSource/4/signal_quality", { 0 }) }));
    ASSERT_NE (p.getBatteryIcon(), nullptr);
    const auto emptyBattery = audiopages::rightmostPaintedColumn (*p.getBatteryIcon());
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/4/battery_level", { 100 }), msg ("/wirelessAudioSource/4/signal_quality", { 90 }) }));
    EXPECT_EQ (audiopages::rightmostPaintedColumn (*p.getBatteryIcon()), emptyBattery) << "the fill stays inside the outline";
    EXPECT_GE (audiopages::rightmostPaintedColumn (*p.getSignalIcon()), 0);

    // A hosted device arrives, needs an update, and goes.
    page.moveTo (23);
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/pid", { 53 }) }));
    EXPECT_EQ (p.usbTypePanel.deviceName, "KV-USB+");
    EXPECT_EQ (visibleControls (p), "usbType hpf aphex");
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/update_required", { 1 }) }));
    EXPECT_TRUE (p.updateRequiredOverlay.isVisible());
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/update_required", { 0 }), msg ("/usbHostingAudioSource/24/hpf", { 2 }) }));
    EXPECT_FALSE (p.updateRequiredOverlay.isVisible());
    EXPECT_EQ (p.usbHighPassPanel.getValueLabel().getText(), "150Hz");

    // A PIN code while Bluetooth pairs, then the paired name.
    page.moveTo (19);
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/device/bt/status", { text ("1"), text ("Tablet"), text ("0042") }) }));
    EXPECT_EQ (bluetoothLines (p), "PIN CODE|0042");
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/device/bt/status", { text ("1"), text ("Tablet"), text ("") }) }));
    EXPECT_EQ (bluetoothLines (p), "PAIRED TO|Tablet");

    // Nothing the page showed went back to the console.
    EXPECT_TRUE (consoles.sentSinceLastLook().empty());
}

TEST (SourcePage, LinkAndUnlinkSendTheirEventOnceAndMoveTheWindowUnlessTheShowIsOnAir)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    SourcePage page (consoles.session());
    page.show (consoles.key(), 8);
    consoles.sentSinceLastLook();

    ASSERT_TRUE (page.panel.linkButton.isVisible());
    testsupport::triggerClickAndDrain (page.panel.linkButton);
    EXPECT_EQ ((int) page.source.get(), 9);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioSource/9/link f:0" });

    ASSERT_TRUE (page.panel.unlinkButton.isVisible());
    EXPECT_EQ (page.panel.unlinkButton.getText(), "UNLINK HDMI");
    testsupport::triggerClickAndDrain (page.panel.unlinkButton);
    EXPECT_EQ ((int) page.source.get(), 7);
    EXPECT_EQ (consoles.sentSinceLastLook(), std::vector<juce::String> { "/audioSource/10/unlink f:0" });

    // While the show records or is live both are disabled; a click does nothing.
    for (auto* address : { "/show/record", "/show/live" })
    {
        SCOPED_TRACE (address);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg (address, { 1 }) }));
        EXPECT_FALSE (page.panel.linkButton.isEnabled());
        page.moveTo (9);
        EXPECT_FALSE (page.panel.unlinkButton.isEnabled());
        testsupport::triggerClickAndDrain (page.panel.unlinkButton);
        EXPECT_EQ ((int) page.source.get(), 9);
        page.moveTo (7);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg (address, { 0 }) }));
        EXPECT_TRUE (page.panel.linkButton.isEnabled());
    }

    EXPECT_TRUE (consoles.sentSinceLastLook().empty());
}

TEST (SourcePage, TheMeterSubscriptionFollowsTheSourceAndIsUndoneExactly)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    auto page = std::make_unique<SourcePage> (consoles.session());
    auto& console = consoles.console();

    page->show (consoles.key(), 3);
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().sources == (std::uint64_t (1) << 3); }));

    page->moveTo (19);
    ASSERT_TRUE (audiopages::until ([&] { return console.meterRequest().sources == (std::uint64_t (1) << 19); }));
    EXPECT_EQ (consoles.meters().sourceMask.get(), std::uint64_t (1) << 19);

    // Bad source values subscribe nothing and shift no mask.
    for (int bad : { -1, 33, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        page->moveTo (bad);
        EXPECT_EQ (consoles.meters().sourceMask.get(), 0u);
    }

    // To another console: the first one's bit goes, the second one's comes.
    page->moveTo (5);
    EXPECT_EQ (consoles.meters (0).sourceMask.get(), std::uint64_t (1) << 5);
    page->device.set (consoles.key (1));
    EXPECT_EQ (consoles.meters (0).sourceMask.get(), 0u);
    EXPECT_EQ (consoles.meters (1).sourceMask.get(), std::uint64_t (1) << 5);

    // Inactive, and destroyed: nothing stays subscribed.
    page->panel.active.set (false);
    EXPECT_EQ (consoles.meters (1).sourceMask.get(), 0u);
    page->panel.active.set (true);
    EXPECT_EQ (consoles.meters (1).sourceMask.get(), std::uint64_t (1) << 5);
    page.reset();
    EXPECT_EQ (consoles.meters (1).sourceMask.get(), 0u);
}

TEST (SourcePage, ADestroyedOrMovedPageLeavesNothingConnectedToTheSourceItShowed)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles (2);
    ASSERT_TRUE (consoles.ok);
    auto& a = consoles.mirror (0).audioSources[23];
    const auto levelSlots = a.level.changed.slot_count();
    const auto hpfSlots = a.usbHosting.hpf.changed.slot_count();

    {
        SourcePage page (consoles.session());
        page.show (consoles.key(), 23);
        EXPECT_GT (a.level.changed.slot_count(), levelSlots);
        EXPECT_GT (a.usbHosting.hpf.changed.slot_count(), hpfSlots);

        // Another console: the first one's record is left alone both ways.
        page.device.set (consoles.key (1));
        EXPECT_EQ (a.level.changed.slot_count(), levelSlots);
        EXPECT_EQ (a.usbHosting.hpf.changed.slot_count(), hpfSlots);
        page.panel.usbHighPassPanel.state.set (HighPassFiltrable (1));
        EXPECT_EQ ((int) a.usbHosting.hpf.get(), 0);
        EXPECT_EQ ((int) consoles.mirror (1).audioSources[23].usbHosting.hpf.get(), 1);

        page.device.set (consoles.key (0));
    }

    EXPECT_EQ (a.level.changed.slot_count(), levelSlots) << "the destroyed page unbound itself";
    EXPECT_EQ (a.usbHosting.hpf.changed.slot_count(), hpfSlots);
    a.usbHosting.hpf.set (HighPassFiltrable (2));   // reaches no page
}

TEST (SourcePage, BadValuesFromTheConsoleGiveNoSourceTheUnknownDeviceViewAndAClampedBattery)
{
    using namespace sourcepage;
    audiopages::ConsolesInSlots consoles;
    ASSERT_TRUE (consoles.ok);
    SourcePage page (consoles.session());
    auto& p = page.panel;
    page.show (consoles.key(), 23);

    // A product id no rule names: the type panel with no name and nothing else of USB.
    for (int pid : { 65535, 1, 200 })
    {
        SCOPED_TRACE (pid);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/pid", { pid }) }));
        EXPECT_EQ (visibleControls (p), "usbType aphex");
        EXPECT_EQ (p.usbTypePanel.deviceName, "");
    }

    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/usbHostingAudioSource/24/pid", { 0 }) }));
    EXPECT_EQ (visibleControls (p), "aphex");

    // A battery level outside 0 to 100 fills at most the outline and never backwards.
    page.moveTo (4);
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/5/state", { 2 }), msg ("/wirelessAudioSource/5/connected", { 1 }),
                                               msg ("/wirelessAudioSource/5/type", { 4 }), msg ("/wirelessAudioSource/5/battery_level", { 100 }) }));
    const auto full = audiopages::rightmostPaintedColumn (*p.getBatteryIcon());

    for (int level : { 250, -5, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        SCOPED_TRACE (level);
        ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/5/battery_level", { level }) }));
        ASSERT_NE (p.getBatteryIcon(), nullptr);
        EXPECT_EQ (audiopages::rightmostPaintedColumn (*p.getBatteryIcon()), full);
    }

    // Wireless states and types outside their tables show no status.
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/5/type", { 99 }) }));
    EXPECT_EQ (p.statusLabel.getText(), "");
    ASSERT_TRUE (consoles.reportAndRoute (0, { msg ("/wirelessAudioSource/5/state", { 7 }) }));
    EXPECT_EQ (visibleControls (p), "aphex");
    p.repaint();
    (void) p.createComponentSnapshot (p.getLocalBounds());
}
