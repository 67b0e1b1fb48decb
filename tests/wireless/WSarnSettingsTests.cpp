// The SARN page through the main component's settings container, with simulated SARN units
// admitted by the session: the receiver with time code (88), the receiver without (97),
// transmitters 86 and 95 on their own and heard through the first receiver, and the Quillet
// microphone (99). Each test picks the unit it shows as the settings device.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/XdgOpenStandIn.h"

#include "app/MainComponent.h"
#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/WirelessHandle.h"
#include "wireless/WSarnRouting.h"
#include "wireless/WSarnSettings.h"
#include "wireless/WirelessStorage.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using namespace std::chrono_literals;
    using SarnTypes = WirelessDeviceTypes;

    struct SarnOnMain : peers::ShellOnSimulatedBus
    {
        SarnOnMain()
        {
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);

            for (std::uint16_t product : { 86, 88, 95, 97, 99 })
                rows.push_back ({ product, {}, {}, {}, false });

            resetFirmwareVersionTable (rows);
            using Options = peers::SimulatedWireless::Options;
            rx = std::make_unique<peers::SimulatedWireless> (bus, Options { 88, "SRX1", { 1, 3, 0 } });
            rxPlain = std::make_unique<peers::SimulatedWireless> (bus, Options { 97, "SRX2" });
            tx = std::make_unique<peers::SimulatedWireless> (bus, Options { 86, "STX1" });
            txSecond = std::make_unique<peers::SimulatedWireless> (bus, Options { 95, "STX2" });
            quillet = std::make_unique<peers::SimulatedWireless> (bus, Options { 99, "SQ1" });
            rxPlain->setRefused ({ 40 });

            start();
            loadTranslations ("en");
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
            main->setSize (1200, 800);

            for (auto* unit : units())
                EXPECT_TRUE (waitForHeld (key (*unit))) << unit->getSpec().productId;

            // The units' first reads are stored before a test sets a value of its own.
            EXPECT_TRUE (settle());
        }

        ~SarnOnMain()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);

            for (auto* unit : units())
                if (unit->isReceiver())
                    for (int n : { 0, 1 })
                        unit->setTransmitter (n, {});

            rx.reset();
            rxPlain.reset();
            tx.reset();
            txSecond.reset();
            quillet.reset();
        }

        std::vector<peers::SimulatedWireless*> units() const { return { rx.get(), rxPlain.get(), tx.get(), txSecond.get(), quillet.get() }; }

        DeviceUID key (const peers::SimulatedWireless& unit) const { return makeDeviceUID (unit.getSpec().productId, idOf (unit.getDevice())); }

        bool waitForHeld (DeviceUID k, bool held = true)
        {
            return testsupport::runMessageLoopUntil ([&] { return (session().findHeldSessionInfo (k) != nullptr) == held; }, 5s);
        }

        DeviceUID relayedKey (int n) const
        {
            return { key (*rx).id, n == 0 ? DeviceKind::firstTransmitterThroughReceiver : DeviceKind::secondTransmitterThroughReceiver };
        }

        /** Slot n of the time-code receiver in radio contact with a transmitter of the product (0:
            out of contact), until the session holds (or released) the slot. */
        bool link (int n, std::uint16_t product)
        {
            rx->setTransmitter (n, product != 0 ? peers::SimulatedWireless::transmitterInContact (product, 0, { 1, 2, 3 })
                                                : WirelessProtocol::TransmitterStatus {});
            return waitForHeld (relayedKey (n), product != 0);
        }

        WSarnSettings& page() { return dynamic_cast<WSarnSettings&> (*container().getPage (&SettingsModelPages::wSarn)); }

        WSarnSettings& open (DeviceUID k)
        {
            engine->selectedDevice.set (k);
            engine->audioSetupDevice.set (k);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page().deviceUid.get() == k && page().isVisible(); }));
            return page();
        }

        /** The embedded page of slot n, once the receiver's page has built it. */
        WSarnSettings* relayedPage (int n)
        {
            testsupport::runMessageLoopUntil ([&] { return page().getTransmitterPage (n) != nullptr; }, 5s);
            return page().getTransmitterPage (n);
        }

        WirelessState& state (DeviceUID k) { return session().getWirelessState (k); }
        BaseSessionInfo& record (DeviceUID k) { return session().findSessionInfo (k); }
        SettingsPage& container() { return main->getRightPanel().getSettingsPage(); }
        bool settle() { return testsupport::settleDevices (session()); }

        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        std::unique_ptr<peers::SimulatedWireless> rx, rxPlain, tx, txSecond, quillet;
        std::unique_ptr<MainComponent> main;
    };

    void pressSarn (juce::Button& b)
    {
        b.triggerClick();
        testsupport::drainMessageLoop();
    }

    /** Answers a Cancel / Continue box by its button n (0 Cancel, 1 Continue). */
    void answer (juce::AlertWindow* box, int n)
    {
        ASSERT_NE (box, nullptr);
        int seen = 0;

        for (auto* child : box->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && seen++ == n)
                b->triggerClick();

        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        testsupport::drainMessageLoop();
    }

    int countModalBoxes()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }
}

TEST (WSarnSettings, EachKindHasItsControlsAndHeight)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SarnOnMain f;
    ASSERT_TRUE (f.link (0, 86));

    struct Row
    {
        const char* name;
        DeviceUID key;
        int height, heightInCase;
        bool timeCode, storage, clock, dropout, tovimo, hpf;
        const char* badge;
        const char* picture;
    };

    const Row rows[] = {
        { "receiver with time code", f.key (*f.rx), 294 + 199 + 52 + 209, 294 + 199 + 209, true, false, true, false, false, false, "RX",
          "wsarn-receiver-timecode.png" },
        { "receiver without time code", f.key (*f.rxPlain), 346, 294, false, false, true, false, false, false, "RX", "wsarn-receiver-13.png" },
        { "transmitter 86", f.key (*f.tx), 416, 364, false, true, true, true, true, true, "TX", "wsarn-transmitter-86.png" },
        { "transmitter 95", f.key (*f.txSecond), 416, 364, false, true, true, true, true, true, "TX", nullptr },
        { "Quillet", f.key (*f.quillet), 416, 364, false, true, true, true, true, true, "TX", "wsarn-quillet.png" },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& page = f.open (row.key);
        EXPECT_EQ (page.getHeight(), row.height);
        EXPECT_EQ (page.getBadgeText(), row.badge);
        EXPECT_EQ (page.getTimeCodePanel().isVisible(), row.timeCode);
        EXPECT_EQ (page.getStorage()->isVisible(), row.storage);
        EXPECT_EQ (page.getSyncClockButton().isVisible(), row.clock);
        EXPECT_EQ (page.getDropoutToggle().isVisible(), row.dropout);
        EXPECT_EQ (page.getHpfControl().isVisible(), row.hpf);
        EXPECT_EQ (page.getRoutingButton().isVisible(), ! row.hpf);
        EXPECT_EQ (page.getRecordButton().isVisible(), row.hpf);
        EXPECT_TRUE (page.getStartDiagnosticsButton().isVisible());
        EXPECT_EQ (page.getMuteButton().isVisible(), row.key.kind == DeviceKind::quillet);
        EXPECT_EQ (page.getButtonModeCaption().getText(), row.key.kind == DeviceKind::quillet ? "Power\nButton" : "Z Button");

        if (row.timeCode)
        {
            EXPECT_EQ (page.getTimeCodePanel().getBounds(), juce::Rectangle<int> (0, 230, page.getWidth(), 192));
        }

        const auto firstControl = row.hpf ? page.getTovimoButton().getBounds() : page.getRoutingButton().getBounds();
        EXPECT_EQ (firstControl, row.hpf ? juce::Rectangle<int> (208, 64, 56, 56) : juce::Rectangle<int> (129, 88, 56, 56));

        if (row.picture != nullptr)
            testsupport::renderToPng (f.container(), row.picture);

        // In the charge case the diagnostics row and the power toggle go.
        f.state (row.key).inChargeCase.set (true);
        EXPECT_EQ (page.getHeight(), row.heightInCase);
        EXPECT_FALSE (page.getStartDiagnosticsButton().isVisible());
        EXPECT_FALSE (page.getPowerButton().isVisible());
        f.state (row.key).inChargeCase.set (false);
    }

    // The transmitter heard through the receiver: its header alone, on the receiver's page.
    auto& receiverPage = f.open (f.key (*f.rx));
    auto* relayed = f.relayedPage (0);
    ASSERT_NE (relayed, nullptr);
    EXPECT_EQ (receiverPage.getTransmitterPage (1), nullptr);
    EXPECT_EQ (relayed->getBadgeText(), "TX 1");
    EXPECT_EQ (relayed->getBounds(), juce::Rectangle<int> (0, 545 + 7, receiverPage.getWidth(), 202));

    // On its own it would be as high as its header.
    sigslot::signal_st<> diagnostics;
    Property<DeviceUID> powerTarget;
    Property<bool> accessible { true };
    WSarnSettings alone (WirelessHandle { f.session() }, diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, accessible);
    alone.setSize (889, 10);
    alone.deviceUid.set (f.relayedKey (0));
    EXPECT_EQ (alone.getHeight(), 223);
    alone.deviceUid.set (noDeviceUID);

    for (juce::Component* c : { (juce::Component*) relayed->getStorage(), (juce::Component*) &relayed->getDropoutToggle(),
                                (juce::Component*) &relayed->getSyncClockButton(), (juce::Component*) &relayed->getStartDiagnosticsButton(),
                                (juce::Component*) &relayed->getPowerButton(), (juce::Component*) &relayed->getTimeCodePanel() })
        EXPECT_FALSE (c->isVisible());

    EXPECT_TRUE (relayed->getRecordButton().isVisible());
    EXPECT_TRUE (relayed->getHpfControl().isVisible());
}

TEST (WSarnSettings, GainAssistCarriesTheManualGainAndEditsItOnlyWhenOff)
{
    SarnOnMain f;
    const auto key = f.key (*f.tx);
    auto& w = f.state (key);
    w.micGain.set (12);
    w.gainAssistMode.set ((SarnTypes::GainAssistMode) 14);
    auto& page = f.open (key);

    EXPECT_EQ (page.getTovimoButton().getButtonText(), "Off");
    EXPECT_EQ (page.getMicGain().value.get(), 12);
    EXPECT_TRUE (page.getMicGain().isEnabled());

    // Off, Auto, Dynamic, then Off with the stored gain.
    for (auto [shown, next] : { std::pair { "Off", 0 }, std::pair { "Auto", 1 }, std::pair { "Dynamic", 14 } })
    {
        SCOPED_TRACE (shown);
        EXPECT_EQ (page.getTovimoButton().getButtonText(), shown);
        pressSarn (page.getTovimoButton());
        EXPECT_EQ ((int) w.gainAssistMode.get(), next);
    }

    // In Auto or Dynamic the gain control writes nothing, and is dimmed.
    for (int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode);
        w.gainAssistMode.set ((SarnTypes::GainAssistMode) mode);
        EXPECT_FALSE (page.getMicGain().isEnabled());
        EXPECT_NEAR (page.getMicGain().getAlpha(), 0.5f, 0.01f);
        page.getMicGain().value.set (25);
        EXPECT_EQ (w.micGain.get(), 12);
        EXPECT_EQ ((int) w.gainAssistMode.get(), mode);
        EXPECT_EQ (page.getMicGain().value.get(), 25);
    }

    // The device reports Off at 5: the control shows 5 and the gain is stored once.
    int micGainWrites = 0;
    sigslot::scoped_connection count = w.micGain.changed.connect ([&] (juce::uint8) { ++micGainWrites; });
    w.gainAssistMode.set ((SarnTypes::GainAssistMode) 7);
    EXPECT_EQ (page.getMicGain().value.get(), 5);
    EXPECT_EQ (w.micGain.get(), 5);
    EXPECT_EQ (micGainWrites, 1);
    EXPECT_EQ ((int) w.gainAssistMode.get(), 7);

    // Off, edited by the user: both the gain and the mode follow.
    page.getMicGain().value.set (9);
    EXPECT_EQ (w.micGain.get(), 9);
    EXPECT_EQ ((int) w.gainAssistMode.get(), 11);
}

TEST (WSarnSettings, RoutingDecidesTheGainModesOffered)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SarnOnMain f;
    const auto key = f.key (*f.rx);
    auto& w = f.state (key);
    auto& page = f.open (key);

    struct Row
    {
        int routing;
        bool enabled;
        int rows;
        const char* text;
    };

    for (auto row : { Row { 0, true, 4, "Split" }, Row { 2, true, 4, "Safety" }, Row { 3, true, 2, "TC 1" }, Row { 4, false, 4, "TC 2" },
                      Row { 5, false, 4, "TC 3" }, Row { 6, false, 4, "TC 4" }, Row { 7, true, 2, "TC 5" } })
    {
        SCOPED_TRACE (row.routing);
        w.routing.set ((SarnTypes::RoutingType) row.routing);
        ASSERT_TRUE (f.settle());
        EXPECT_EQ ((int) w.routing.get(), row.routing);
        EXPECT_EQ (page.getRoutingButton().getButtonText(), row.text);
        EXPECT_EQ (page.getGainModeButton().isEnabled(), row.enabled);
        EXPECT_NEAR (page.getGainModeButton().getAlpha(), row.enabled ? 1.0f : 0.5f, 0.01f);

        if (! row.enabled)
            continue;

        pressSarn (page.getGainModeButton());
        ASSERT_NE (page.getGainModeBox(), nullptr);
        EXPECT_EQ ((int) page.getGainModePopover().getRows().size(), row.rows);
        EXPECT_EQ (page.getGainModePopover().getHeight(), row.rows * 39);

        if (row.routing == 0)
            testsupport::renderToPng (page.getGainModePopover(), "wsarn-gain-modes-four.png", 2.0f);
        else if (row.routing == 3)
            testsupport::renderToPng (page.getGainModePopover(), "wsarn-gain-modes-two.png", 2.0f);

        // A routing change closes the list.
        w.routing.set (SarnTypes::Merged);
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getGainModeBox() == nullptr; }));
        w.routing.set ((SarnTypes::RoutingType) row.routing);
    }

    // The row already selected writes nothing; another one writes its mode once.
    w.routing.set (SarnTypes::Split);
    w.outputGainMode.set ((SarnTypes::OutputGainMode) 1);
    ASSERT_TRUE (f.settle());
    EXPECT_TRUE (page.getFineGainButton().isVisible());
    EXPECT_FALSE (page.getTovimoButton().isVisible());
    pressSarn (page.getGainModeButton());
    f.rx->clearPackets();
    int modeWrites = 0;
    sigslot::scoped_connection count = w.outputGainMode.changed.connect ([&] (SarnTypes::OutputGainMode) { ++modeWrites; });
    auto& rows = page.getGainModePopover().getRows();
    EXPECT_TRUE (rows[0]->selected.get());
    rows[0]->triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getGainModeBox() == nullptr; }));
    EXPECT_EQ (modeWrites, 0);

    pressSarn (page.getGainModeButton());
    page.getGainModePopover().getRows()[3]->triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getGainModeBox() == nullptr; }));
    EXPECT_EQ (modeWrites, 1);
    EXPECT_EQ ((int) w.outputGainMode.get(), 4);
    EXPECT_EQ (page.getGainModeButton().getButtonText(), "Headset");
    EXPECT_TRUE (page.getHeadsetVolume().isVisible());
    EXPECT_FALSE (page.getFineGainButton().isVisible());
    EXPECT_TRUE (page.getTovimoButton().isVisible());
    EXPECT_TRUE (page.getInfoIcon().isVisible());
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (5), 1);

    // The two volumes: the headphone's is the first, the headset's the second.
    page.getHeadsetVolume().value.set (6);
    EXPECT_EQ (w.volume[1].get(), 6);
    w.volume[0].set (3);
    EXPECT_EQ (page.getHeadphoneVolume().value.get(), 3);
    testsupport::renderToPng (f.container(), "wsarn-receiver-headset.png");
}

TEST (WSarnSettings, RecordAndFilterStepAsTheUnitAllows)
{
    SarnOnMain f;

    struct Row
    {
        const char* name;
        DeviceUID key;
        std::vector<int> recordSteps;
        int afterBackup;
    };

    for (auto& row : { Row { "transmitter 86", f.key (*f.tx), { 0, 1, 3, 1 }, 1 }, Row { "Quillet", f.key (*f.quillet), { 0, 1, 3, 0 }, 0 } })
    {
        SCOPED_TRACE (row.name);
        auto& w = f.state (row.key);
        w.recordingMode.set (SarnTypes::recordingOff);
        auto& page = f.open (row.key);

        // The session asks for the Quillet's storage as it arrives; while the storage is
        // being looked for, the page's controls wait.
        if (row.key.kind == DeviceKind::quillet)
        {
            testsupport::runMessageLoopUntil ([&] { return w.massStorageState.get() != massStorageIdle; }, 3s);
            w.massStorageState.set (massStorageSwitching);
            ASSERT_TRUE (page.getStorage()->storageBusy.get());
            EXPECT_FALSE (page.getRecordButton().isEnabled());
            EXPECT_FALSE (page.getMicGain().isEnabled());
            EXPECT_NEAR (page.getMicGain().getAlpha(), 0.5f, 0.01f);
            pressSarn (page.getRecordButton());
            EXPECT_EQ (w.recordingMode.get(), SarnTypes::recordingOff);

            // A storage that failed to show is not asked for again; the controls are back
            // once the transmitter is.
            w.massStorageState.set (massStorageFailed);
            ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! page.getStorage()->storageBusy.get(); }, 30s));
            EXPECT_TRUE (page.getRecordButton().isEnabled());
        }
        std::vector<int> seen { (int) w.recordingMode.get() };
        EXPECT_EQ (page.getRecordButton().getButtonText(), "Off");

        for (size_t i = 1; i < row.recordSteps.size(); ++i)
        {
            pressSarn (page.getRecordButton());
            seen.push_back ((int) w.recordingMode.get());
        }

        EXPECT_EQ (seen, row.recordSteps);
        w.recordingMode.set (SarnTypes::recordingBackup);
        EXPECT_EQ (page.getRecordButton().getButtonText(), "Backup");
        pressSarn (page.getRecordButton());
        EXPECT_EQ ((int) w.recordingMode.get(), row.afterBackup);

        // The filter: Off, 75, 100, Off; only Off says so.
        auto& hpf = f.record (row.key).microphone.highPassFilter[0];
        hpf.set ((HighPassFiltrable) 0);
        std::vector<std::pair<int, juce::String>> filter;

        for (int i = 0; i < 4; ++i)
        {
            filter.emplace_back ((int) hpf.get(), page.getHpfControl().getButtonText());
            pressSarn (page.getHpfControl());
        }

        EXPECT_EQ (filter, (std::vector<std::pair<int, juce::String>> { { 0, "Off" }, { 1, "" }, { 2, "" }, { 0, "Off" } }));
    }

    // The Quillet's power button flips between none and its second function; a transmitter
    // opens the list of its modes instead.
    auto& w = f.state (f.key (*f.quillet));
    auto& page = f.page();
    w.buttonMode.set (SarnTypes::buttonNone);
    pressSarn (page.getButtonModeButton());
    EXPECT_EQ (w.buttonMode.get(), SarnTypes::buttonMarker);
    pressSarn (page.getButtonModeButton());
    EXPECT_EQ (w.buttonMode.get(), SarnTypes::buttonNone);

    // The mute button's two states.
    w.muteButtonOff.set (false);
    EXPECT_EQ (page.getMuteButton().getButtonText(), "Mute");
    pressSarn (page.getMuteButton());
    EXPECT_TRUE (w.muteButtonOff.get());
    EXPECT_EQ (page.getMuteButton().getButtonText(), "None");
}

TEST (WSarnSettings, AFailedStorageSwitchHoldsTheControlsUntilTheTransmitterIsBack)
{
    // The Quillet's storage switch fails once the unit has taken the command and the session
    // has it out of service; the unit answers late, so putting it back takes a while.
    SarnOnMain f;
    const auto key = f.key (*f.quillet);
    auto& w = f.state (key);
    auto& model = *f.record (key).device;
    auto& page = f.open (key);
    auto& storage = *page.getStorage();

    // A switch of its own, started afresh whatever the arrival's has done by now.
    w.massStorageState.set (massStorageIdle);
    ASSERT_TRUE (f.settle());
    w.recordingMode.set (SarnTypes::recordingOff);
    ASSERT_TRUE (f.settle());
    f.quillet->setAnswerDelay (1500);
    w.massStorageState.set (massStorageSwitching);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return model.deviceId.get() == -1; }, 30s));
    w.massStorageState.set (massStorageFailed);

    // Out of service: a press now would reach no device and be undone by the unit's first
    // read once it is back.
    EXPECT_TRUE (storage.storageBusy.get());
    EXPECT_FALSE (page.getRecordButton().isEnabled());
    pressSarn (page.getRecordButton());
    EXPECT_EQ (w.recordingMode.get(), SarnTypes::recordingOff);

    // What was asked so far is answered late; what follows, at once.
    f.quillet->setAnswerDelay (0);
    ASSERT_TRUE (f.settle());
    ASSERT_NE (model.deviceId.get(), -1);
    EXPECT_FALSE (storage.storageBusy.get());
    EXPECT_TRUE (page.getRecordButton().isEnabled());

    // Back in service, a press reaches the unit and stays.
    pressSarn (page.getRecordButton());
    EXPECT_EQ (w.recordingMode.get(), SarnTypes::recordingAlways);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (w.recordingMode.get(), SarnTypes::recordingAlways);
    EXPECT_EQ (f.quillet->getByte (13), 1);   // its always-recording flag
}

TEST (WSarnSettings, TimeCodeAsksBeforeWhatCanDisturbARecording)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SarnOnMain f;
    const auto key = f.key (*f.rx);
    auto& w = f.state (key);
    w.timecodeEnabled.set (false);
    auto& page = f.open (key);
    auto& panel = page.getTimeCodePanel();

    // Off: only the title and the switch are enabled; on needs no confirmation.
    EXPECT_TRUE (panel.getOnOffToggle().isEnabled());
    EXPECT_FALSE (panel.getFrameRateBox().isEnabled());
    EXPECT_FALSE (panel.getResetButton().isEnabled());
    EXPECT_EQ (page.getRoutingCaption().getText(), "Routing");
    pressSarn (panel.getOnOffToggle());
    EXPECT_EQ (countModalBoxes(), 0);
    EXPECT_TRUE (w.timecodeEnabled.get());
    EXPECT_TRUE (panel.getOnOffToggle().getToggleState());
    EXPECT_TRUE (panel.getFrameRateBox().isEnabled());
    EXPECT_EQ (page.getRoutingCaption().getText(), "Routing\n & Timecode");

    // Off asks: Cancel and Escape keep it on, Continue turns it off.
    pressSarn (panel.getOnOffToggle());
    ASSERT_NE (panel.getOpenConfirmation(), nullptr);
    testsupport::renderToPng (*panel.getOpenConfirmation(), "wsarn-timecode-off-box.png");
    answer (panel.getOpenConfirmation(), 0);
    EXPECT_TRUE (w.timecodeEnabled.get());
    EXPECT_TRUE (panel.getOnOffToggle().getToggleState());
    pressSarn (panel.getOnOffToggle());
    static_cast<juce::Component*> (panel.getOpenConfirmation())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return countModalBoxes() == 0; }));
    EXPECT_TRUE (w.timecodeEnabled.get());
    pressSarn (panel.getOnOffToggle());
    answer (panel.getOpenConfirmation(), 1);
    EXPECT_FALSE (w.timecodeEnabled.get());
    w.timecodeEnabled.set (true);

    // Real time on: the reset is dimmed although time code is on.
    w.timecodeRealTime.set (false);
    pressSarn (panel.getRealTimeToggle());
    answer (panel.getOpenConfirmation(), 1);
    EXPECT_TRUE (w.timecodeRealTime.get());
    EXPECT_FALSE (panel.getResetButton().isEnabled());
    EXPECT_NEAR (panel.getResetButton().getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE (panel.getResetLabel().isEnabled());
    w.timecodeRealTime.set (false);
    EXPECT_TRUE (panel.getResetButton().isEnabled());

    // A new rate, cancelled: the box goes back; the rate already chosen writes nothing.
    w.frameRate.set (SarnTypes::Fps25);
    ASSERT_TRUE (f.settle());
    int rateWrites = 0;
    sigslot::scoped_connection count = w.frameRate.changed.connect ([&] (SarnTypes::FrameRate) { ++rateWrites; });
    auto& box = panel.getFrameRateBox();
    box.setSelectedId (6, juce::sendNotificationSync);
    ASSERT_NE (panel.getOpenConfirmation(), nullptr);
    answer (panel.getOpenConfirmation(), 0);
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (rateWrites, 0);
    box.setSelectedId (3, juce::dontSendNotification);
    panel.comboBoxChanged (&box);
    answer (panel.getOpenConfirmation(), 1);
    EXPECT_EQ (rateWrites, 0);
    box.setSelectedId (4, juce::sendNotificationSync);
    answer (panel.getOpenConfirmation(), 1);
    EXPECT_EQ (w.frameRate.get(), SarnTypes::Fps29_97DropFrame);
    EXPECT_EQ (rateWrites, 1);

    // A rate from the device moves the box without asking; the position text follows it.
    w.timecode.set (48000u * 3661u);
    w.frameRate.set (SarnTypes::Fps24);
    EXPECT_EQ (countModalBoxes(), 0);
    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (panel.getPositionText().getText(), "01:01:01:00");
    EXPECT_FALSE (panel.getPositionText().isVisible());
    testsupport::renderToPng (panel, "wsarn-timecode-panel.png");

    // Reset: asked, then one reset request reaches the receiver.
    ASSERT_TRUE (f.settle());
    f.rx->clearPackets();
    int resets = 0;
    sigslot::scoped_connection countResets = w.requestSignal.connect ([&] { ++resets; });
    pressSarn (panel.getResetButton());
    answer (panel.getOpenConfirmation(), 0);
    EXPECT_EQ (resets, 0);
    pressSarn (panel.getResetButton());
    answer (panel.getOpenConfirmation(), 1);
    EXPECT_EQ (resets, 1);
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (40), 1);

    // Timecode Modes opens the routing window on a time-code routing.
    w.routing.set (SarnTypes::Split);
    pressSarn (panel.getModesButton());
    EXPECT_TRUE (page.getRoutingWindow().isOnDesktop());
    EXPECT_EQ (page.getRoutingWindow().routing.get(), SarnTypes::Timecode1);
    EXPECT_TRUE (page.getRoutingWindow().timecodeAvailable.get());

    // A box open when the device changes closes without acting; the routing window goes.
    pressSarn (panel.getOnOffToggle());
    ASSERT_NE (panel.getOpenConfirmation(), nullptr);
    f.open (f.key (*f.tx));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return countModalBoxes() == 0; }));
    EXPECT_TRUE (w.timecodeEnabled.get());
    EXPECT_FALSE (page.getRoutingWindow().isOnDesktop());
}

TEST (WSarnSettings, ApplyOnARelayedTransmitterAsksAndHoldsTheRecordButton)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SarnOnMain f;
    ASSERT_TRUE (f.link (0, 86));
    auto& page = f.open (f.key (*f.rx));
    auto* relayed = f.relayedPage (0);
    ASSERT_NE (relayed, nullptr);
    const juce::int64 start = 1'000'000;
    juce::int64 now = start;
    relayed->clock = [&now] { return now; };
    auto& pending = f.session().getTransmitters().pendingTransmitters;
    auto& w = f.state (f.relayedKey (0));

    // A change the transmitter does not have yet: pending.
    w.recordingMode.set (SarnTypes::recordingAlways);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return relayed->getApplyButton().isVisible(); }));
    EXPECT_TRUE (relayed->getDiscardButton().isVisible());
    testsupport::renderToPng (f.container(), "wsarn-relayed-apply.png");

    // Cancel, then Escape: nothing is sent.
    f.rx->clearPackets();
    pressSarn (relayed->getApplyButton());
    ASSERT_NE (relayed->getOpenNotice(), nullptr);
    testsupport::renderToPng (*relayed->getOpenNotice(), "wsarn-apply-notice.png");
    answer (relayed->getOpenNotice(), 0);
    pressSarn (relayed->getApplyButton());
    static_cast<juce::Component*> (relayed->getOpenNotice())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return countModalBoxes() == 0; }));
    ASSERT_TRUE (f.settle());
    EXPECT_EQ (f.rx->countWrites (13), 0);
    EXPECT_TRUE (relayed->getApplyButton().isVisible());

    // Continue: hidden, the record button held, only this transmitter written.
    pressSarn (relayed->getApplyButton());
    answer (relayed->getOpenNotice(), 1);
    EXPECT_FALSE (relayed->getApplyButton().isVisible());
    EXPECT_FALSE (relayed->getDiscardButton().isVisible());
    EXPECT_FALSE (relayed->getRecordButton().isEnabled());
    ASSERT_TRUE (f.settle());
    EXPECT_GE (f.rx->countWrites (13), 1);
    EXPECT_EQ (f.rx->getTransmitter (0).alwaysRecording, 1);

    // Listed again within the 4000 ms (a device-list signal in between): still held.
    now = start + 3999;
    f.session().deviceListChanged (f.key (*f.rx));
    relayed = page.getTransmitterPage (0);
    ASSERT_NE (relayed, nullptr);
    pending.forceSet ({ f.relayedKey (0) });
    relayed->timerCallback();
    EXPECT_FALSE (relayed->getApplyButton().isVisible());
    EXPECT_FALSE (relayed->getRecordButton().isEnabled());

    now = start + 4000;
    relayed->timerCallback();
    EXPECT_TRUE (relayed->getRecordButton().isEnabled());
    pending.forceSet ({ f.relayedKey (0) });
    EXPECT_TRUE (relayed->getApplyButton().isVisible());

    // Discard: the pending list empties and the buttons go.
    pressSarn (relayed->getDiscardButton());
    EXPECT_TRUE (pending.get().empty());
    EXPECT_FALSE (relayed->getApplyButton().isVisible());
}

TEST (WSarnSettings, AReleasedReceiverKeepsNoBindingAndItsControlsEditOnlyTheNextDevice)
{
    SarnOnMain f;
    const auto oldKey = f.key (*f.rx);
    auto& old = f.record (oldKey).wireless;
    sigslot::signal_st<> diagnostics;
    Property<DeviceUID> powerTarget;
    Property<bool> accessible { true };
    WSarnSettings page (WirelessHandle { f.session() }, diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, accessible);
    page.setSize (889, 10);

    // What the page's controls hold, counted on their side, and what the shown record holds
    // of the page: the session drops its own connections to a released record, never the
    // page's.
    auto& routing = page.getGainModePopover().routing;
    auto& position = page.getTimeCodePanel().position;
    const auto slots = [&] { return std::pair { routing.changed.slot_count(), position.changed.slot_count() }; };
    const auto onRecord = [] (WirelessState& w) { return std::pair { w.routing.changed.slot_count(), w.timecode.changed.slot_count() }; };
    const auto unbound = slots();
    const auto oldUnbound = onRecord (old);
    page.deviceUid.set (oldKey);
    const auto bound = slots();
    ASSERT_GT (onRecord (old).first, oldUnbound.first);
    ASSERT_GT (onRecord (old).second, oldUnbound.second);

    // The shown record reaches the controls.
    old.routing.set (SarnTypes::Timecode1);
    EXPECT_EQ (routing.get(), SarnTypes::Timecode1);

    // The receiver goes and its slot is released while the page still shows it; then the
    // page is given the other receiver.
    f.rx->unplug();
    ASSERT_TRUE (f.waitForHeld (oldKey, false));
    EXPECT_LE (onRecord (old).first, oldUnbound.first);
    EXPECT_LE (onRecord (old).second, oldUnbound.second);
    const auto newKey = f.key (*f.rxPlain);
    auto& next = f.state (newKey);
    const auto nextUnbound = onRecord (next);
    page.deviceUid.set (newKey);

    // The controls hold the new record's bindings alone, and no more of them than one
    // record's.
    EXPECT_EQ (slots(), bound);
    EXPECT_GT (onRecord (next).first, nextUnbound.first);
    page.deviceUid.set (noDeviceUID);
    EXPECT_EQ (slots(), unbound);
    EXPECT_EQ (onRecord (next), nextUnbound);
    page.deviceUid.set (newKey);

    const auto oldRouting = old.routing.get();
    page.getGainModePopover().routing.set (SarnTypes::Timecode2);
    EXPECT_EQ (f.state (newKey).routing.get(), SarnTypes::Timecode2);
    EXPECT_EQ (old.routing.get(), oldRouting);

    // And the old record, filled again by whatever comes next, does not reach the page.
    old.routing.set (SarnTypes::Safety);
    EXPECT_EQ (page.getGainModePopover().routing.get(), SarnTypes::Timecode2);
    page.deviceUid.set (noDeviceUID);
}

TEST (WSarnSettings, TheInfoIconOpensTheHelpPageOfTheDevice)
{
    SarnOnMain f;
    testsupport::XdgOpenStandIn xdgOpen;
    const juce::String gainModes = "https://help.example.com/gain-modes", tovimo = "https://help.example.com/tovimo";
    f.settings->gainModeHelpPage.set (gainModes);
    f.settings->tovimoHelpPage.set (tovimo);
    ASSERT_TRUE (f.link (1, 95));
    f.state (f.key (*f.rx)).outputGainMode.set ((SarnTypes::OutputGainMode) 4);

    const auto clickInfo = [] (WSarnSettings& page) {
        auto& icon = page.getInfoIcon();
        EXPECT_TRUE (icon.isVisible());
        const auto at = juce::Time::getCurrentTime();
        page.mouseDown (testsupport::mouseEventAt (icon, icon, { 5, 5 }, at, at));
    };
    const auto waitForCalls = [&] (int n) { return testsupport::runMessageLoopUntil ([&] { return xdgOpen.lines().size() == n; }, 5s); };

    clickInfo (f.open (f.key (*f.txSecond)));
    ASSERT_TRUE (waitForCalls (1));
    clickInfo (f.open (f.key (*f.rx)));
    ASSERT_TRUE (waitForCalls (2));
    auto* relayed = f.relayedPage (1);
    ASSERT_NE (relayed, nullptr);
    clickInfo (*relayed);
    ASSERT_TRUE (waitForCalls (3));
    EXPECT_EQ (xdgOpen.lines(), (juce::StringArray { "1|" + tovimo + "|", "1|" + gainModes + "|", "1|" + tovimo + "|" }));

    // An empty address opens nothing, and so does one the launcher refuses.
    for (auto address : { juce::String(), juce::String ("https://help.example.com/$(touch " + xdgOpen.marker.getFullPathName() + ")") })
    {
        f.settings->gainModeHelpPage.set (address);
        clickInfo (f.page());
    }

    testsupport::runMessageLoopFor (300ms);
    EXPECT_EQ (xdgOpen.lines().size(), 3);
    EXPECT_FALSE (xdgOpen.marker.exists());
}

TEST (WSarnSettings, AValueOutsideATilesTableShowsUnknownWithTheRawValueAndNoOldPicture)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    SarnOnMain f;
    const auto key = f.key (*f.rx);
    auto& w = f.state (key);
    auto& page = f.open (key);

    // A unit newer than the page reports a gain mode, a routing or a button mode its table
    // lacks: the tile names it "Unknown" with the raw value, never an empty box or the last
    // value's picture.
    struct Row
    {
        const char* tile;
        std::function<void()> known, unknown;
        juce::DrawableButton& button;
        const char* text;
    };

    const Row rows[] {
        { "gain mode", [&] { w.outputGainMode.set ((SarnTypes::OutputGainMode) 1); }, [&] { w.outputGainMode.set ((SarnTypes::OutputGainMode) 9); },
          page.getGainModeButton(), "Unknown (9)" },
        { "routing", [&] { w.routing.set ((SarnTypes::RoutingType) 0); }, [&] { w.routing.set ((SarnTypes::RoutingType) 12); },
          page.getRoutingButton(), "Unknown (12)" },
        { "button mode", [&] { w.buttonMode.set (SarnTypes::buttonMarker); }, [&] { w.buttonMode.set ((SarnTypes::ButtonModeType) 7); },
          page.getButtonModeButton(), "Unknown (7)" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tile);
        row.known();
        testsupport::drainMessageLoop();
        ASSERT_NE (row.button.getNormalImage(), nullptr);
        EXPECT_FALSE (row.button.getNormalImage()->getDrawableBounds().isEmpty());
        EXPECT_NE (row.button.getButtonText(), "");

        row.unknown();
        testsupport::drainMessageLoop();
        EXPECT_EQ (row.button.getButtonText(), row.text);
        EXPECT_TRUE (row.button.getNormalImage() == nullptr || row.button.getNormalImage()->getDrawableBounds().isEmpty());
    }

    testsupport::renderToPng (f.container(), "wsarn-receiver-unknown-values.png");
}
