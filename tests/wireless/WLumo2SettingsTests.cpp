// The LUMO II page through the main component's settings container, with a simulated LUMO II
// receiver and transmitter admitted by the session and chosen as the settings device.

#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/DeviceSettling.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"

#include "app/MainComponent.h"
#include "app/Translations.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "engine/session/DeviceKinds.h"
#include "devices/wireless/WirelessDevice.h"
#include "engine/session/Session.h"
#include "wireless/WLumo2Settings.h"
#include "wireless/WirelessStorage.h"
#include "support/NeedsDisplay.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using namespace std::chrono_literals;
    using Types = WirelessDeviceTypes;

    struct Lumo2OnMain : peers::ShellOnSimulatedBus
    {
        Lumo2OnMain()
        {
            // This configuration admits the LUMO II units.
            auto rows = makeStartupFirmwareVersionRows (requiredFirmware, requiredFirmware, requiredFirmware);
            rows.push_back ({ 45, { 1, 0, 0 }, {}, {}, false });
            rows.push_back ({ 46, { 1, 0, 0 }, {}, {}, false });
            resetFirmwareVersionTable (rows);
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "RX53" });
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "TX53" });
            start();
            loadTranslations ("en");
            main = std::make_unique<MainComponent> (*engine, session(), *settings, *watcher, dimmed, restart, session().getSyncClient(),
                                                    *engine->soundPads, *engine->shows, *engine->storageVolumes, *engine->deviceState,
                                                    sidebarColour);
            main->setSize (1200, 800);
            rxKey = makeDeviceUID (46, idOf (rx->getDevice()));
            txKey = makeDeviceUID (45, idOf (tx->getDevice()));
            EXPECT_TRUE (testsupport::runMessageLoopUntil (
                [&] { return session().findSessionInfo (rxKey).uid == rxKey && session().findSessionInfo (txKey).uid == txKey; }, 30s));

            // The session asks a USB transmitter to show its storage as it arrives, which takes
            // it out of service; these tests are about its settings, so the switch is called
            // off as a failed one (which is never asked for again).
            state (txKey).massStorageState.set (massStorageFailed);
            testsupport::runMessageLoopUntil ([&] { return session().findSessionInfo (txKey).device->deviceId.get() != -1; }, 5s);
        }

        ~Lumo2OnMain()
        {
            main.reset();
            juce::LocalisedStrings::setCurrentMappings (nullptr);
            tx.reset();
            rx.reset();
        }

        WLumo2Settings& page()
        {
            return dynamic_cast<WLumo2Settings&> (*main->getRightPanel().getSettingsPage().getPage (&SettingsModelPages::wLumo2));
        }

        /** Chosen in the sidebar, then opened in settings (the transmitter's tile opens its
            recordings on selection and its settings through its settings button), with the
            answers to what the opening asked the units delivered: a late answer would otherwise
            overwrite a value the test sets next. */
        WLumo2Settings& open (DeviceUID key)
        {
            engine->selectedDevice.set (key);
            engine->audioSetupDevice.set (key);
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page().deviceUid.get() == key && page().isVisible(); }));
            EXPECT_TRUE (testsupport::settleDevices (session()));
            return page();
        }

        WirelessState& state (DeviceUID key) { return session().getWirelessState (key); }

        SettingsPage& container() { return main->getRightPanel().getSettingsPage(); }

        std::vector<juce::Component*> visibleItems()
        {
            std::vector<juce::Component*> shown;

            for (auto& item : page().getHeaderItems())
                if (item.control->isVisible())
                    shown.push_back (item.control);

            return shown;
        }

        Property<bool> dimmed { false };
        sigslot::signal_st<> restart;
        std::unique_ptr<peers::SimulatedWireless> rx, tx;
        std::unique_ptr<MainComponent> main;
        DeviceUID rxKey, txKey;
    };

    /** Every slot connected to the record's values that the page binds. */
    size_t slotsOn (WirelessState& s)
    {
        return s.batteryLevel.changed.slot_count() + s.powerToggle.changed.slot_count() + s.clockSeconds.changed.slot_count()
             + s.buttonMode.changed.slot_count() + s.outputGainMode.changed.slot_count() + s.coarseGain[0].changed.slot_count()
             + s.outputFineGain.changed.slot_count() + s.outputMode.changed.slot_count() + s.backlight.changed.slot_count()
             + s.safetyChannel.changed.slot_count() + s.ledBrightness.changed.slot_count() + s.padSetting.changed.slot_count()
             + s.recordingMode.changed.slot_count() + s.recordingFormat.changed.slot_count() + s.massStorageState.changed.slot_count()
             + s.statusText.changed.slot_count();
    }

    /** A click delivered at once, as the mouse would (a disabled button ignores it). */
    void press (juce::Button& b)
    {
        testsupport::click (b, b.getLocalBounds().getCentre());
    }
}

TEST (WLumo2Settings, ReceiverShowsSixCentredItemsAndTransmitterFourWithItsStorage)
{
    Lumo2OnMain f;
    f.state (f.rxKey).outputGainMode.set (Types::OutputGainMode (0));
    auto& page = f.open (f.rxKey);

    EXPECT_EQ (page.getHeight(), WLumo2Settings::receiverHeight);
    const auto items = f.visibleItems();
    ASSERT_EQ (items.size(), 6u);
    const auto w = page.getWidth();
    EXPECT_EQ (items.front()->getX(), (w - 78 * 6 + 22) / 2);
    EXPECT_EQ (items.back()->getRight(), items.front()->getX() + 78 * 5 + 56);
    EXPECT_FALSE (page.getStorage()->isVisible());
    testsupport::renderToPng (f.container(), "wlumo2-receiver-coarse.png");

    auto& txPage = f.open (f.txKey);
    EXPECT_EQ (txPage.getHeight(), WLumo2Settings::transmitterHeight);
    EXPECT_EQ (f.visibleItems().size(), 4u);
    EXPECT_TRUE (txPage.getStorage()->isVisible());
    EXPECT_TRUE (txPage.getStorage()->qualitySelectorShown.get());
    EXPECT_EQ (txPage.getStorage()->getHeight(), WirelessStorage::heightWithQuality);
    testsupport::renderToPng (f.container(), "wlumo2-transmitter.png");

    // Its storage mounted on a real folder: measured, and the header enabled again.
    auto& tx = f.state (f.txKey);
    tx.massStorageState.set (massStorageSwitching);
    EXPECT_FALSE (txPage.getLedsButton().isEnabled());
    EXPECT_FALSE (txPage.getPowerButton().isEnabled());
    tx.statusText.set (f.temp.getFullPathName());
    EXPECT_TRUE (txPage.getLedsButton().isEnabled());
    EXPECT_TRUE (txPage.getPowerButton().isEnabled());
    EXPECT_TRUE (txPage.getStorage()->getFormatButton().isEnabled());
    testsupport::runMessageLoopFor (1300ms);
    testsupport::renderToPng (f.container(), "wlumo2-transmitter-storage.png");
}

TEST (WLumo2Settings, LedsAutoRecordAndPadWriteTheTransmitterOnce)
{
    Lumo2OnMain f;
    auto& tx = f.state (f.txKey);
    tx.ledBrightness.set (Types::ledsBright);
    tx.padSetting.set (0);
    tx.recordingMode.set (Types::recordingOff);
    auto& page = f.open (f.txKey);

    EXPECT_EQ (page.getLedsButton().getButtonText(), "Bright");
    f.tx->clearPackets();
    press (page.getLedsButton());
    EXPECT_EQ (page.getLedsButton().getButtonText(), "Dim");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.tx->countWrites (12) == 1; }));
    EXPECT_EQ (f.tx->getWrites (12).front().bytes[2], 254);

    // The device's own change shows at once and is not written back: the model reads it.
    f.tx->clearPackets();
    f.tx->setRegister (12, { 223 });
    dynamic_cast<WirelessDevice&> (*f.session().findSessionInfo (f.txKey).device).readSettings();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return page.getLedsButton().getButtonText() == "Bright"; }, 30s));
    testsupport::runMessageLoopFor (600ms);
    EXPECT_EQ (f.tx->countWrites (12), 0);

    // Auto Record: Off, Always, Backup, Button, Off.
    for (auto text : { "Always", "Backup", "Button", "Off" })
    {
        press (page.getAutoRecordButton());
        EXPECT_EQ (page.getAutoRecordButton().getButtonText(), text);
    }

    EXPECT_EQ (tx.recordingMode.get(), Types::recordingOff);

    // The pad: 0 is engaged ("On"); a click writes 1 once.
    EXPECT_EQ (page.getPadButton().getButtonText(), "On");
    f.tx->clearPackets();
    press (page.getPadButton());
    EXPECT_EQ (tx.padSetting.get(), 1);
    EXPECT_EQ (page.getPadButton().getButtonText(), "Off");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.tx->countWrites (14) == 1; }));
}

TEST (WLumo2Settings, GainModesShowTheirControlAndTheFineTileWritesOnlyChanges)
{
    Lumo2OnMain f;
    auto& rx = f.state (f.rxKey);
    rx.outputGainMode.set (Types::OutputGainMode (1));
    rx.outputFineGain.set (Types::OutputFineGain (7));
    auto& page = f.open (f.rxKey);

    EXPECT_TRUE (page.getFineGainButton().isVisible());
    EXPECT_FALSE (page.getCoarseGainButton().isVisible());
    EXPECT_FALSE (page.getPresetGainButton().isVisible());
    EXPECT_EQ ((int) page.getFineGainButton().value.get(), 7);
    testsupport::renderToPng (f.container(), "wlumo2-receiver-fine.png");

    // The value the device reports writes nothing back.
    int writes = 0;
    sigslot::scoped_connection c = rx.outputFineGain.changed.connect ([&] (Types::OutputFineGain) { ++writes; });
    page.getFineGainButton().value.set (Types::OutputFineGain (7));
    EXPECT_EQ (writes, 0);
    press (page.getFineGainButton().getPlusButton());
    EXPECT_EQ ((int) rx.outputFineGain.get(), 8);
    EXPECT_EQ (writes, 1);

    // The device switching to camera gain shows the preset item in the centred row.
    rx.outputGainMode.set (Types::OutputGainMode (2));
    EXPECT_TRUE (page.getPresetGainButton().isVisible());
    EXPECT_FALSE (page.getFineGainButton().isVisible());
    EXPECT_EQ (page.getGainModeButton().getButtonText(), "Camera");
    const auto items = f.visibleItems();
    ASSERT_EQ (items.size(), 6u);
    EXPECT_EQ (items.front()->getX(), (page.getWidth() - 78 * 6 + 22) / 2);
    EXPECT_EQ (page.getPresetGainButton().getX(), items.front()->getX() + 2 * 78);
    testsupport::renderToPng (f.container(), "wlumo2-receiver-camera.png");

    // Gain Mode cycles 2 to 0.
    press (page.getGainModeButton());
    EXPECT_EQ ((int) rx.outputGainMode.get(), 0);
    EXPECT_TRUE (page.getCoarseGainButton().isVisible());
}

TEST (WLumo2Settings, SplitOutputTurnsTheSafetyChannelOffAndMergingShowsIt)
{
    Lumo2OnMain f;
    auto& rx = f.state (f.rxKey);
    rx.outputMode.set (0);
    rx.safetyChannel.set (1);
    auto& page = f.open (f.rxKey);

    auto& safety = page.getSafetyChannelButton();
    EXPECT_EQ (safety.getButtonText(), "Off");
    EXPECT_FALSE (safety.isEnabled());
    EXPECT_NEAR (page.getSafetyChannelLabel().getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ (page.getOutputModeButton().getButtonText(), "Split");
    testsupport::renderToPng (f.container(), "wlumo2-receiver-split.png");

    press (page.getOutputModeButton());
    EXPECT_EQ (rx.outputMode.get(), 1);
    EXPECT_EQ (page.getOutputModeButton().getButtonText(), "Merged");
    EXPECT_EQ (safety.getButtonText(), "On");
    EXPECT_TRUE (safety.isEnabled());
    EXPECT_FLOAT_EQ (page.getSafetyChannelLabel().getAlpha(), 1.0f);
    testsupport::renderToPng (f.container(), "wlumo2-receiver-merged.png");

    // Without the merge mode, the Mode button does nothing.
    rx.outputModeAvailable.set (false);
    press (page.getOutputModeButton());
    EXPECT_EQ (rx.outputMode.get(), 1);
}

TEST (WLumo2Settings, ButtonModeTogglesOnTheReceiverAndPicksFromThePopoverOnTheTransmitter)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    Lumo2OnMain f;
    auto& rx = f.state (f.rxKey);
    rx.buttonMode.set (Types::buttonMarker);
    auto& page = f.open (f.rxKey);

    press (page.getButtonModeButton());
    EXPECT_EQ (rx.buttonMode.get(), Types::buttonNone);
    EXPECT_EQ (page.getButtonModeButton().getButtonText(), "Backlight");
    press (page.getButtonModeButton());
    EXPECT_EQ (rx.buttonMode.get(), Types::buttonMarker);
    EXPECT_EQ (page.getButtonModePopOver().getCallOutBox(), nullptr);

    auto& tx = f.state (f.txKey);
    tx.buttonMode.set (Types::buttonMute);
    f.open (f.txKey);
    f.main->addToDesktop (0);
    f.main->setVisible (true);
    auto& popover = page.getButtonModePopOver();
    int writes = 0;
    sigslot::scoped_connection c = tx.buttonMode.changed.connect ([&] (Types::ButtonModeType) { ++writes; });
    press (page.getButtonModeButton());
    ASSERT_NE (popover.getCallOutBox(), nullptr);
    EXPECT_EQ (writes, 0);

    std::vector<juce::String> labels;

    for (auto& item : popover.getItems())
        labels.push_back (item->text);

    EXPECT_EQ (labels, (std::vector<juce::String> { "Mute", "Marker", "Record", "None" }));
    testsupport::renderToPng (*popover.getCallOutBox(), "wlumo2-button-mode-popover.png", 2.0f);

    f.tx->clearPackets();
    popover.getItems()[2]->triggerClick();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return popover.getCallOutBox() == nullptr; }));
    EXPECT_EQ (tx.buttonMode.get(), Types::buttonRecord);
    EXPECT_EQ (writes, 1);
    EXPECT_EQ (page.getButtonModeButton().getButtonText(), "Record");

    // Another device selected while the popover is open closes it.
    press (page.getButtonModeButton());
    ASSERT_NE (popover.getCallOutBox(), nullptr);
    f.open (f.rxKey);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return popover.getCallOutBox() == nullptr; }));
    EXPECT_EQ (writes, 1);
    f.main->removeFromDesktop();
}

TEST (WLumo2Settings, BatteryPowerAndClockRows)
{
    testsupport::ScopedEnvironment zone ("TZ", "UTC0");
    testsupport::ScopedEnvironment locale ("LC_TIME", "C.UTF-8");
    testsupport::ScopedEnvironment all ("LC_ALL", "");
    Lumo2OnMain f;
    auto& rx = f.state (f.rxKey);
    auto& page = f.open (f.rxKey);

    auto& gauge = page.getBatteryIndicator();
    rx.batteryLevel.set (0);
    EXPECT_TRUE (gauge.getFillArea().isEmpty());
    EXPECT_EQ (gauge.getDescription(), "Battery 0%");
    rx.batteryLevel.set (100);
    EXPECT_FLOAT_EQ (gauge.getFillArea().getWidth(), 24.0f);

    // The power target is set before the device's power toggle.
    std::vector<juce::String> order;
    sigslot::scoped_connection a = f.main->pendingSelection.changed.connect ([&] (DeviceUID) { order.push_back ("target"); });
    sigslot::scoped_connection b = rx.powerToggle.changed.connect ([&] (bool) { order.push_back ("power"); });
    const auto wasOn = rx.powerToggle.get();
    press (page.getPowerButton());
    EXPECT_EQ (order, (std::vector<juce::String> { "target", "power" }));
    EXPECT_EQ (rx.powerToggle.get(), ! wasOn);
    EXPECT_EQ (f.main->pendingSelection.get(), f.rxKey);
    a.disconnect();
    b.disconnect();

    // 2026-12-05 15:15 on the device's clock.
    rx.clockSeconds.set (1796483700u);
    EXPECT_EQ (page.getDeviceTimeValue().getText(), "Saturday, December 5, 2026, 15:15");

    // Synchronize Clock sends the local wall clock.
    f.rx->clearPackets();
    const auto before = localClockSeconds();
    press (page.getSyncClockButton());
    EXPECT_GE (rx.clockSeconds.get(), before);
    EXPECT_LE (rx.clockSeconds.get(), before + 2);
    // The unit's writes go out in turn on its request thread, so the clock set above may still
    // land after the packets were cleared: the synchronised clock is the one the unit ends with.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return f.rx->countWrites (1) >= 1 && f.rx->getClock() >= before; }))
        << "clock writes: " << f.rx->countWrites (1) << ", unit's clock " << (juce::int64) f.rx->getClock();
}

TEST (WLumo2Settings, MovingToAnotherDeviceLeavesNoConnectionToTheFirst)
{
    Lumo2OnMain f;
    auto& rx = f.state (f.rxKey);
    const auto unbound = slotsOn (rx);
    auto& page = f.open (f.rxKey);
    EXPECT_GT (slotsOn (rx), unbound);

    f.open (f.txKey);
    EXPECT_EQ (slotsOn (rx), unbound);

    // The receiver's later changes no longer reach the page.
    const auto shown = page.getBatteryIndicator().level.get();
    rx.batteryLevel.set ((juce::uint8) (shown == 5 ? 6 : 5));
    EXPECT_EQ (page.getBatteryIndicator().level.get(), f.state (f.txKey).batteryLevel.get());
}

TEST (WLumo2Settings, AfterTheDeviceMovesThePageShowsAndWritesTheNewUnitAlone)
{
    // The page is bound once; each move shows the unit named now, and a click reaches it and
    // nothing of the unit shown before.
    Lumo2OnMain f;

    struct Step
    {
        const char* name;
        DeviceUID shown, other;
        std::function<juce::Button&()> button;
        std::function<int (WirelessState&)> value;
    };

    const Step steps[] {
        { "receiver's backlight", f.rxKey, f.txKey, [&]() -> juce::Button& { return f.page().getBackLightButton(); },
          [] (WirelessState& w) { return (int) w.backlight.get(); } },
        { "transmitter's LEDs", f.txKey, f.rxKey, [&]() -> juce::Button& { return f.page().getLedsButton(); },
          [] (WirelessState& w) { return (int) w.ledBrightness.get(); } },
        { "receiver's backlight again", f.rxKey, f.txKey, [&]() -> juce::Button& { return f.page().getBackLightButton(); },
          [] (WirelessState& w) { return (int) w.backlight.get(); } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        auto& page = f.open (step.shown);
        auto& shown = f.state (step.shown);
        auto& other = f.state (step.other);
        EXPECT_EQ (page.getBatteryIndicator().level.get(), shown.batteryLevel.get());

        const auto before = step.value (shown);
        const auto otherBefore = step.value (other);
        press (step.button());
        EXPECT_NE (step.value (shown), before);
        EXPECT_EQ (step.value (other), otherBefore);

        // The unit shown before is heard no more.
        const auto level = page.getBatteryIndicator().level.get();
        other.batteryLevel.set ((juce::uint8) (other.batteryLevel.get() == 5 ? 6 : 5));
        EXPECT_EQ (page.getBatteryIndicator().level.get(), level);
    }
}

TEST (WLumo2Settings, NoWriteWithoutADevice)
{
    Lumo2OnMain f;
    auto& page = f.open (f.rxKey);
    const DeviceUID gone { 4242, DeviceKind::lumo2Receiver };
    page.deviceUid.set (gone);
    auto& shared = f.session().getWirelessState (gone);
    const auto leds = shared.ledBrightness.get();
    const auto mode = shared.buttonMode.get();
    const auto power = shared.powerToggle.get();

    press (page.getLedsButton());
    press (page.getButtonModeButton());
    press (page.getPowerButton());
    EXPECT_EQ (shared.ledBrightness.get(), leds);
    EXPECT_EQ (shared.buttonMode.get(), mode);
    EXPECT_EQ (shared.powerToggle.get(), power);
    EXPECT_FALSE (f.main->pendingSelection.get().isDevice());
}

TEST (WLumo2Settings, AValueOutsideATilesTableShowsUnknownWithTheRawValueUntilAKnownOneComesBack)
{
    Lumo2OnMain f;
    auto& tx = f.state (f.txKey);
    auto& rx = f.state (f.rxKey);

    // A unit newer than the page reports a value its tile's table lacks: the tile names it
    // "Unknown" with the raw value, never an empty box, and the next known value shows whole
    // again (its text, its picture and a description that names it, where it names one).
    struct Row
    {
        const char* tile;
        DeviceUID key;
        std::function<void()> known, unknown;
        std::function<SettingsButton&()> button;
        const char* unknownText;
        const char* knownText;
    };

    const Row rows[] {
        { "leds", f.txKey, [&] { tx.ledBrightness.set (Types::ledsBright); }, [&] { tx.ledBrightness.set ((Types::LEDsBrightnessType) 7); },
          [&]() -> SettingsButton& { return f.page().getLedsButton(); }, "Unknown (7)", "Bright" },
        { "auto record", f.txKey, [&] { tx.recordingMode.set (Types::recordingBackup); }, [&] { tx.recordingMode.set ((Types::RecordingModeType) 9); },
          [&]() -> SettingsButton& { return f.page().getAutoRecordButton(); }, "Unknown (9)", "Backup" },
        { "button mode", f.txKey, [&] { tx.buttonMode.set (Types::buttonMarker); }, [&] { tx.buttonMode.set ((Types::ButtonModeType) 8); },
          [&]() -> SettingsButton& { return f.page().getButtonModeButton(); }, "Unknown (8)", nullptr },
        { "gain mode", f.rxKey, [&] { rx.outputGainMode.set ((Types::OutputGainMode) 0); }, [&] { rx.outputGainMode.set ((Types::OutputGainMode) 5); },
          [&]() -> SettingsButton& { return f.page().getGainModeButton(); }, "Unknown (5)", "Coarse" },
        { "coarse gain", f.rxKey, [&] { rx.coarseGain[0].set ((Types::CoarseGain) 1); }, [&] { rx.coarseGain[0].set ((Types::CoarseGain) 4); },
          [&]() -> SettingsButton& { return f.page().getCoarseGainButton(); }, "Unknown (4)", "Mid" },
    };

    const auto hasPicture = [] (juce::DrawableButton& b) {
        return b.getNormalImage() != nullptr && ! b.getNormalImage()->getDrawableBounds().isEmpty();
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.tile);
        f.open (row.key);
        auto& button = row.button();

        row.known();
        testsupport::drainMessageLoop();
        ASSERT_TRUE (hasPicture (button));
        const auto knownText = button.getButtonText();
        const auto knownDescription = button.getDescription();
        EXPECT_NE (knownText, "");

        if (row.knownText != nullptr)
        {
            EXPECT_EQ (knownText, row.knownText);
        }

        // The unit also answers reads asked before the change; the tile follows its last answer.
        row.unknown();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return button.getButtonText() == row.unknownText; }));
        EXPECT_EQ (button.getButtonText(), row.unknownText);

        // The description names the value only where it named the known one.
        const auto expectedDescription = knownDescription.contains (knownText) ? knownDescription.replace (knownText, row.unknownText)
                                                                               : knownDescription;
        EXPECT_EQ (button.getDescription(), expectedDescription);

        if (juce::String (row.tile) == "leds")
            testsupport::renderToPng (f.container(), "wlumo2-transmitter-unknown-leds.png");

        row.known();
        EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return button.getButtonText() == knownText; }));
        EXPECT_EQ (button.getButtonText(), knownText);
        EXPECT_EQ (button.getDescription(), knownDescription);
        EXPECT_TRUE (hasPicture (button));
    }
}
