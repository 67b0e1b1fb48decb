#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/PropertyEmissions.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testsupport::runMessageLoopUntil;
using testsupport::SessionOnSimulatedBus;
using Types = WirelessDeviceTypes;

namespace
{
    /** A session on the simulated bus with a LUMO II receiver and transmitter plugged in
        (admitted through the test override of the model list). */
    struct WirelessSession : SessionOnSimulatedBus
    {
        explicit WirelessSession (FirmwareVersion receiverFirmware = { 2, 5, 0 })
        {
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "TX9" });
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "RX9", receiverFirmware });
            tx->setBattery (70);
            tx->setRegister (4, { 1 });
            rx->setRegister (4, { 1 });
        }

        ~WirelessSession()
        {
            session.reset();
            tx.reset();
            rx.reset();
        }

        BaseSessionInfo::UID key (const peers::SimulatedWireless& peer) const
        {
            return makeDeviceUID (peer.getSpec().productId, hashDeviceIdentity (peer.getSpec().vendorId, peer.getSpec().productId, peer.getSpec().serialNumber));
        }

        BaseSessionInfo& record (const peers::SimulatedWireless& peer) { return session->findSessionInfo (key (peer)); }

        std::unique_ptr<peers::SimulatedWireless> tx, rx;
    };

    std::vector<std::uint8_t> valueOf (const peers::SimulatedWireless::Packet& p, size_t n)
    {
        return { p.bytes.begin(), p.bytes.begin() + (long) n };
    }
}

TEST (SessionWireless, LumoReceiverAndTransmitterGetTheirSlotsAndArePolled)
{
    WirelessSession s;
    s.start();

    ASSERT_EQ (s.key (*s.rx).kind, DeviceKind::lumo2Receiver);
    ASSERT_EQ (s.key (*s.tx).kind, DeviceKind::lumo2Transmitter);

    auto& rxRecord = s.record (*s.rx);
    auto& txRecord = s.record (*s.tx);
    ASSERT_TRUE (rxRecord.connected.get());
    ASSERT_TRUE (txRecord.connected.get());
    EXPECT_NE (dynamic_cast<WLumo2Rx*> (rxRecord.device.get()), nullptr);
    EXPECT_NE (dynamic_cast<WLumo2Tx*> (txRecord.device.get()), nullptr);
    EXPECT_TRUE (static_cast<WirelessDevice&> (*txRecord.device).isPolling());

    // Read once at arrival: the record holds the device's values.
    EXPECT_EQ (txRecord.name.get(), "LUMO II TX");
    EXPECT_EQ (txRecord.wireless.batteryLevel.get(), 70);

    // The arrival set the device's clock: once.
    EXPECT_EQ (s.tx->countWrites (1), 1);

    // The devices' own changes reach the records.
    s.tx->setBattery (41);
    s.rx->setClock (1'900'000'000u);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return txRecord.wireless.batteryLevel.get() == 41; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rxRecord.wireless.clockSeconds.get() >= 1'900'000'000u; }));

    // A device-side change reaches the record once, with nothing written back.
    int backlightChanges = 0;
    rxRecord.wireless.backlight.changed.connect ([&] (juce::uint8) { ++backlightChanges; });
    s.rx->clearPackets();
    s.rx->setRegister (4, { 7 });
    EXPECT_TRUE (runMessageLoopUntil ([&] { return rxRecord.wireless.backlight.get() == 7; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1100));
    EXPECT_EQ (backlightChanges, 1);
    EXPECT_EQ (s.rx->countWrites (4), 0);
}

TEST (SessionWireless, UnpluggingALumoUnitUndoesEveryJoinItsModelMadeAndNothingElse)
{
    WirelessSession s;
    s.start();
    auto& rxRecord = s.record (*s.rx);
    auto& txRecord = s.record (*s.tx);
    ASSERT_TRUE (rxRecord.connected.get() && txRecord.connected.get());

    // Members the models were joined to (two-way, one-way, the shared name) and one no model
    // touches, each with a listener of its own, made while the devices are there.
    int heard = 0;
    const auto listen = [&] (auto& member) {
        member.changing.connect ([&] (auto) { ++heard; });
        member.changed.connect ([&] (auto) { ++heard; });
    };
    listen (txRecord.name);
    listen (txRecord.wireless.batteryLevel);
    listen (txRecord.wireless.recordingMode);
    listen (txRecord.wireless.ledBrightness);
    listen (rxRecord.wireless.backlight);
    listen (rxRecord.wireless.coarseGain[0]);

    s.tx->unplug();
    s.rx->unplug();
    s.scan();
    ASSERT_FALSE (txRecord.connected.get());
    ASSERT_FALSE (rxRecord.connected.get());

    // What is left on each member is its own listener: no model is joined to it any more.
    for (const auto count : { txRecord.name.changed.slot_count(), txRecord.wireless.batteryLevel.changed.slot_count(),
                              txRecord.wireless.recordingMode.changed.slot_count(), txRecord.wireless.ledBrightness.changed.slot_count(),
                              rxRecord.wireless.backlight.changed.slot_count(), rxRecord.wireless.coarseGain[0].changed.slot_count() })
        EXPECT_EQ (count, 1u);

    // A value written to the record now goes to no device and comes back from none: each
    // write is heard once, twice over (changing, changed), and the record keeps it.
    heard = 0;
    txRecord.wireless.batteryLevel.set (3);
    rxRecord.wireless.backlight.set (9);
    EXPECT_EQ (heard, 4);
    EXPECT_EQ (txRecord.wireless.batteryLevel.get(), 3);
    EXPECT_EQ (rxRecord.wireless.backlight.get(), 9);
}

TEST (SessionWireless, ACurrentRecordShowsAndWritesOnlyTheUnitItsKeyNamesNow)
{
    WirelessSession s;
    s.start();
    auto& rxRecord = s.record (*s.rx).wireless;
    auto& txRecord = s.record (*s.tx).wireless;
    ASSERT_NE (txRecord.batteryLevel.get(), rxRecord.batteryLevel.get());

    Property<DeviceUID> key;
    CurrentWireless current (WirelessHandle { *s.session }, key);
    EXPECT_EQ (current.held(), nullptr);

    // Bound once. A slot that writes whatever it hears while the record moves: the move
    // itself writes neither unit.
    std::vector<juce::uint8> shown;
    current.state().batteryLevel.changed.connect ([&] (juce::uint8 level) {
        shown.push_back (level);

        if (auto* held = current.held())
            held->ledBrightness.set (Types::ledsMid);
    });
    const auto txLeds = txRecord.ledBrightness.get();
    const auto rxLeds = rxRecord.ledBrightness.get();

    key = s.key (*s.tx);
    ASSERT_EQ (current.held(), &current.state());
    EXPECT_EQ (current.state().batteryLevel.get(), txRecord.batteryLevel.get());
    key = s.key (*s.rx);
    EXPECT_EQ (current.state().batteryLevel.get(), rxRecord.batteryLevel.get());
    EXPECT_EQ ((std::vector<juce::uint8> { txRecord.batteryLevel.get(), rxRecord.batteryLevel.get() }), shown);
    EXPECT_EQ (txRecord.ledBrightness.get(), txLeds);
    EXPECT_EQ (rxRecord.ledBrightness.get(), rxLeds);

    // The unit left is heard no more and written nothing; the one named now is.
    shown.clear();
    txRecord.batteryLevel.set (12);
    EXPECT_TRUE (shown.empty());
    current.held()->backlight.set (rxRecord.backlight.get() == 0 ? 1 : 0);
    const auto txBacklight = txRecord.backlight.get();
    EXPECT_EQ (current.state().backlight.get(), rxRecord.backlight.get());
    EXPECT_EQ (txRecord.backlight.get(), txBacklight);

    // A unit that goes is written nothing, though its key stays.
    s.rx->unplug();
    s.scan();
    ASSERT_EQ (s.session->findHeldSessionInfo (key.get()), nullptr);
    EXPECT_EQ (current.held(), nullptr);

    // A key named before its unit arrives is followed once the session holds it.
    peers::SimulatedWireless late (s.bus, peers::SimulatedWireless::Options { 45, "TX10" });
    late.setBattery (55);
    key = s.key (late);
    EXPECT_EQ (current.held(), nullptr);
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return current.held() != nullptr && current.state().batteryLevel.get() == 55; }));

    // When it goes, its listeners are told the defaults the record shows now.
    shown.clear();
    late.unplug();
    s.scan();
    EXPECT_EQ (current.held(), nullptr);
    EXPECT_EQ (current.state().batteryLevel.get(), WirelessState().batteryLevel.get());
    EXPECT_EQ ((std::vector<juce::uint8> { WirelessState().batteryLevel.get() }), shown);
}

TEST (SessionWireless, EachModelPollsItsDeviceEveryHalfSecond)
{
    WirelessSession s;
    s.start();
    s.tx->clearPackets();
    s.rx->clearPackets();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (2800));

    // Every poll reads the battery first: the median gap between two such reads is the period.
    for (auto* peer : { s.tx.get(), s.rx.get() })
    {
        SCOPED_TRACE (peer->getSpec().productId);
        std::vector<double> times;

        for (auto& p : peer->getPackets())
            if (p.isParameterRead() && p.bytes[0] == WirelessProtocol::Command::battery)
                times.push_back (p.timeMs);

        ASSERT_GE (times.size(), 4u);
        std::vector<double> gaps;

        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back (times[i] - times[i - 1]);

        std::nth_element (gaps.begin(), gaps.begin() + (long) gaps.size() / 2, gaps.end());
        EXPECT_NEAR (gaps[gaps.size() / 2], 500.0, 100.0);
    }
}

TEST (SessionWireless, EachRecordChangeSendsItsPacketOnceAndTheNextPollKeepsIt)
{
    WirelessSession s;
    s.start();
    auto& rx = s.record (*s.rx).wireless;
    auto& tx = s.record (*s.tx).wireless;

    struct Case
    {
        const char* what;
        peers::SimulatedWireless* peer;
        std::function<void()> change;
        std::vector<std::vector<std::uint8_t>> packets;
        std::function<bool()> kept;
    };

    const Case cases[] = {
        { "LED mid", s.tx.get(), [&] { tx.ledBrightness.set (Types::ledsMid); }, { { 12, 0, 254 } }, [&] { return tx.ledBrightness.get() == Types::ledsMid; } },
        { "pad", s.tx.get(), [&] { tx.padSetting.set (1); }, { { 14, 0, 1 } }, [&] { return tx.padSetting.get() == 1; } },
        { "button marker", s.tx.get(), [&] { tx.buttonMode.set (Types::buttonMarker); }, { { 10, 0, 1 }, { 4, 0, 1 } }, [&] { return tx.buttonMode.get() == Types::buttonMarker; } },
        { "recording backup", s.tx.get(), [&] { tx.recordingMode.set (Types::recordingBackup); }, { { 13, 0, 0 }, { 5, 0, 1 }, { 15, 0, 0 } }, [&] { return tx.recordingMode.get() == Types::recordingBackup && tx.recordingFormat.get() == 0; } },
        { "coarse gain", s.rx.get(), [&] { rx.coarseGain[0].set (Types::CoarseGain (2)); }, { { 5, 0, 0, 2 } }, [&] { return rx.coarseGain[0].get() == Types::CoarseGain (2); } },
        { "output merged", s.rx.get(), [&] { rx.outputMode.set (1); }, { { 6, 0, 1 }, { 20, 0, 0 } }, [&] { return rx.outputMode.get() == 1; } },
        { "safety channel", s.rx.get(), [&] { rx.safetyChannel.set (1); }, { { 7, 0, 1 } }, [&] { return rx.safetyChannel.get() == 1; } },
        { "back light", s.rx.get(), [&] { rx.backlight.set (5); }, { { 4, 0, 5 } }, [&] { return rx.backlight.get() == 5; } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.peer->clearPackets();
        c.change();
        s.settle();

        std::vector<std::vector<std::uint8_t>> sent;

        for (auto& p : c.peer->getPackets())
            if (p.isParameterWrite())
                sent.push_back (valueOf (p, c.packets.empty() ? 3 : c.packets.front().size()));

        for (auto& expected : c.packets)
            EXPECT_EQ (std::count (sent.begin(), sent.end(), std::vector<std::uint8_t> (expected.begin(), expected.end())), 1)
                << (int) expected[0];
    }

    // Two polls later every change still stands, and nothing was sent again.
    s.tx->clearPackets();
    s.rx->clearPackets();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1200));

    for (auto& c : cases)
        EXPECT_TRUE (c.kept()) << c.what;

    EXPECT_EQ (s.tx->countParameterWrites(), 0);
    EXPECT_EQ (s.rx->countParameterWrites() - s.rx->countWrites (26) - s.rx->countWrites (27), 0);
}

TEST (SessionWireless, RecordingAlwaysOrOnTheButtonForcesTheUncompressedFormat)
{
    for (auto mode : { Types::recordingAlways, Types::recordingManual })
    {
        WirelessSession s;
        s.start();
        auto& tx = s.record (*s.tx).wireless;
        ASSERT_EQ (tx.recordingFormat.get(), 0);

        s.tx->clearPackets();
        tx.recordingMode.set (mode);
        s.settle();
        EXPECT_EQ (tx.recordingFormat.get(), 1);
        EXPECT_EQ (s.tx->countWrites (6), 1);
        EXPECT_EQ (s.tx->getByte (6), 1);

        // Setting it back to compressed is refused while the mode holds.
        tx.recordingFormat.set (0);
        EXPECT_EQ (tx.recordingFormat.get(), 1);
    }
}

TEST (SessionWireless, ALumoUnitThatAsksForAnUpdateIsHeldBack)
{
    WirelessSession s;
    s.rx->setUpdateNeeded (true);

    std::vector<BaseSessionInfo::UID> required;
    s.scan();
    s.updater = std::make_unique<GenericFirmwareUpdater> (nullptr, s.firmwareData.get(), nullptr, GenericFirmwareUpdater::Options {});
    s.session = std::make_unique<Session> (s.devices, *s.updater, s.appSuspended, s.soundCards.access());
    s.settle();

    EXPECT_FALSE (s.record (*s.rx).connected.get());   // the default record: no slot
    EXPECT_TRUE (s.record (*s.tx).connected.get());
    EXPECT_EQ (s.rx->countLetters ('6'), 1);
    EXPECT_EQ (s.tx->countLetters ('6'), 1);
    EXPECT_EQ (s.tx->countLetters ('w'), 1);   // no update: the battery profile is checked

    s.session->updateRequired.connect ([&] (BaseSessionInfo::UID k) { required.push_back (k); });
    s.rx->setUpdateNeeded (false);
    s.session->addPresentHidDevices();
    s.settle();
    EXPECT_TRUE (required.empty());
    EXPECT_TRUE (s.record (*s.rx).connected.get());
}

namespace
{
    /** Firmware rows for the LUMO II receiver (any version) and its transmitters (2.5.0 and
        up), process-wide while it lives. */
    struct LumoFirmwareRows
    {
        LumoFirmwareRows() { resetFirmwareVersionTable ({ { 45, { 2, 5, 0 }, {}, {}, false }, { 46, { 0, 0, 0 }, {}, {}, false } }); }
        ~LumoFirmwareRows() { resetFirmwareVersionTable ({}); }
    };

    WirelessProtocol::TransmitterStatus linkedTransmitter (std::uint16_t productId, std::uint32_t serial, FirmwareVersion firmware)
    {
        WirelessProtocol::TransmitterStatus status;
        status.serial = serial;
        status.productId = productId;
        status.firmwareWord = WirelessProtocol::encodeFirmwareWord (firmware);
        status.batteryLevel = 50;
        return status;
    }
}

TEST (SessionWireless, TransmittersInRadioContactHoldSlotsBehindTheirReceiver)
{
    LumoFirmwareRows table;
    WirelessSession s;
    s.rx->setRegister (15, { 'T', 'x', 'A' });
    s.rx->setRegister (16, { 'T', 'x', 'B' });
    s.rx->setTransmitter (0, linkedTransmitter (45, 4242, { 2, 5, 3 }));
    // An unnamed product is held to the LUMO II transmitter's row.
    s.rx->setTransmitter (1, linkedTransmitter (30, 77, { 2, 6, 0 }));
    // The slots are watched from before the transmitters appear.
    s.startWithoutWaiting();

    const auto receiverId = s.key (*s.rx).id;
    const BaseSessionInfo::UID first { receiverId, DeviceKind::firstTransmitterThroughReceiver };
    const BaseSessionInfo::UID second { receiverId, DeviceKind::secondTransmitterThroughReceiver };
    std::vector<BaseSessionInfo::UID> added, removed, required;
    s.session->getTransmitters().transmitterAdded.connect ([&] (BaseSessionInfo::UID k) { added.push_back (k); });
    s.session->getTransmitters().transmitterRemoved.connect ([&] (BaseSessionInfo::UID k) { removed.push_back (k); });
    s.session->updateRequired.connect ([&] (BaseSessionInfo::UID k) { required.push_back (k); });
    auto held = [&] (BaseSessionInfo::UID k) { return s.session->findHeldSessionInfo (k) != nullptr; };
    auto seen = [] (const std::vector<BaseSessionInfo::UID>& keys, BaseSessionInfo::UID k) { return std::find (keys.begin(), keys.end(), k) != keys.end(); };

    ASSERT_TRUE (runMessageLoopUntil ([&] { return held (first) && held (second); }, std::chrono::seconds (30)));
    EXPECT_TRUE (seen (added, first) && seen (added, second));
    EXPECT_EQ (s.session->findSessionInfo (first).serialNumber, "4242");
    EXPECT_EQ (s.session->findSessionInfo (first).firmwareVersion, (FirmwareVersion { 2, 5, 3 }));
    EXPECT_EQ (s.session->findSessionInfo (second).serialNumber, "77");
    EXPECT_FALSE (s.session->getTransmitters().isTransmitterUpdateAvailable (second));

    const auto entry = s.session->getTransmitters().findReceiverTransmitter (receiverId, true);
    ASSERT_TRUE (entry.has_value());
    EXPECT_TRUE (entry->present);
    EXPECT_EQ (entry->productId, 30);

    // Out of radio contact: the slot goes.
    s.rx->setTransmitter (1, {});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! held (second); }, std::chrono::seconds (30)));
    EXPECT_TRUE (seen (removed, second));
    EXPECT_FALSE (s.session->getTransmitters().isTransmitterUpdateAvailable (second));

    // Back with firmware below its row: announced for an update, and no slot.
    s.rx->setTransmitter (1, linkedTransmitter (30, 77, { 2, 4, 9 }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return seen (required, second); }, std::chrono::seconds (30)));
    EXPECT_FALSE (held (second));
    EXPECT_TRUE (s.session->getTransmitters().isTransmitterUpdateAvailable (second));

    // The receiver leaves: its transmitters' slots go with it.
    removed.clear();
    s.rx->unplug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! held (first); }, std::chrono::seconds (30)));
    EXPECT_TRUE (seen (removed, first) && seen (removed, second));
    EXPECT_FALSE (s.session->getTransmitters().findReceiverTransmitter (receiverId, false).has_value());
    EXPECT_FALSE (s.session->getTransmitters().isTransmitterUpdateAvailable (first));
}

TEST (SessionWireless, AReceiverOnShortPacketFirmwareShowsItsTransmitterAndReachesIt)
{
    // Below 2.3.3 the receiver's parameter report holds 27 bytes, and so must the requests
    // that reach its transmitters.
    for (auto firmware : { FirmwareVersion { 2, 3, 2 }, FirmwareVersion { 2, 3, 3 } })
    {
        SCOPED_TRACE (firmware.toString());
        LumoFirmwareRows table;
        WirelessSession s (firmware);
        s.rx->setRegister (15, { 'T', 'x', 'A' });
        s.rx->setTransmitter (0, linkedTransmitter (45, 4242, { 2, 5, 3 }));
        s.start();

        const BaseSessionInfo::UID first { s.key (*s.rx).id, DeviceKind::firstTransmitterThroughReceiver };
        ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (first) != nullptr; }, std::chrono::seconds (30)));

        auto& record = s.session->findSessionInfo (first);
        EXPECT_EQ (record.serialNumber, "4242");
        EXPECT_EQ (record.name.get(), "TxA");
        EXPECT_EQ (record.wireless.productCode.get(), 45);
        EXPECT_EQ (record.firmwareVersion, (FirmwareVersion { 2, 5, 3 }));

        // A setting goes to the transmitter through the receiver.
        record.wireless.ledBrightness.set (Types::ledsMid);
        s.settle();
        EXPECT_EQ (s.rx->getTransmitter (0).ledBrightness, Types::ledsMid);
    }
}

TEST (SessionWireless, AReceiverTakenOutOfServiceIsFoundPastATransmitterSlotBeforeIt)
{
    LumoFirmwareRows table;
    WirelessSession s;
    s.rx->setRegister (15, { 'T', 'x', 'A' });
    s.rx->unplug();
    s.start();

    // The USB transmitter takes the first slot and the receiver a later one, so the receiver's
    // transmitter can come back into the first slot once the USB transmitter has left.
    s.rx->replug();
    s.scan();
    const auto receiver = s.key (*s.rx);
    const BaseSessionInfo::UID first { receiver.id, DeviceKind::firstTransmitterThroughReceiver };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.record (*s.rx).connected.get(); }, std::chrono::seconds (30)));
    s.tx->unplug();
    s.scan();
    ASSERT_FALSE (s.record (*s.tx).connected.get());
    s.rx->setTransmitter (0, linkedTransmitter (45, 4242, { 2, 5, 3 }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (first) != nullptr; }, std::chrono::seconds (30)));
    ASSERT_EQ (s.slotKeys().front(), first);

    // A firmware update takes the receiver's model out of service, not the transmitter's slot.
    s.session->detachDevice (receiver.id);
    EXPECT_EQ (s.record (*s.rx).device->deviceId.get(), -1);
    s.session->reattachDevice (receiver.id);
    s.settle();
    EXPECT_EQ (s.record (*s.rx).device->deviceId.get(), receiver.id);
}

TEST (SessionWireless, AUnitOutOfServiceShowsInThePagesRecordEachTimeAndGoesWithItsSlot)
{
    WirelessSession s;
    s.start();
    const auto tx = s.key (*s.tx);
    auto& slot = s.record (*s.tx);
    auto& model = *slot.device;

    Property<DeviceUID> key;
    key = tx;
    CurrentWireless current (WirelessHandle { *s.session }, key);
    std::vector<bool> heard;
    sigslot::scoped_connection c = current.state().outOfService.changed.connect ([&] (bool out) { heard.push_back (out); });
    ASSERT_EQ (model.deviceId.get(), tx.id);
    ASSERT_FALSE (current.state().outOfService.get());

    struct Row
    {
        const char* name;
        std::function<void()> takeOut, giveBack;
    };

    const Row rows[] = {
        { "a job detaches and reattaches it", [&] { s.session->detachDevice (tx.id); }, [&] { s.session->reattachDevice (tx.id); } },
        { "the computer sleeps and wakes", [&] { s.appSuspended.set (true); }, [&] { s.appSuspended.set (false); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        heard.clear();
        row.takeOut();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return model.deviceId.get() == -1; }, std::chrono::seconds (30)));
        EXPECT_TRUE (current.state().outOfService.get());
        row.giveBack();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return model.deviceId.get() == tx.id; }, std::chrono::seconds (30)));
        EXPECT_FALSE (current.state().outOfService.get());
        EXPECT_EQ (heard, (std::vector<bool> { true, false }));
    }

    // A unit that leaves while out of service takes the mark with it: the slot is clear for
    // the next device, and the page shows the defaults.
    s.session->detachDevice (tx.id);
    ASSERT_TRUE (slot.wireless.outOfService.get());
    s.tx->unplug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (tx) == nullptr; }, std::chrono::seconds (30)));
    EXPECT_FALSE (slot.wireless.outOfService.get());
    EXPECT_FALSE (current.state().outOfService.get());
}

namespace
{
    /** A LUMO II receiver whose first transmitter is a LUMO transmitter (product 45) and whose
        second is a SARN one (product 86, whose button mode is never pending), both in radio
        contact and holding slots. The sweep's clock is the test's. */
    struct ReceiverWithTwoTransmitters : WirelessSession
    {
        ReceiverWithTwoTransmitters()
        {
            rx->setRegister (15, { 'T', 'x', 'A' });
            rx->setRegister (16, { 'T', 'x', 'B' });
            rx->setTransmitter (0, transmitter (45, 4242));
            rx->setTransmitter (1, transmitter (86, 77));
            start();
            session->getTransmitters().transmitterClock = [this] { return nowMs; };

            const auto receiverId = key (*rx).id;
            first = { receiverId, DeviceKind::firstTransmitterThroughReceiver };
            second = { receiverId, DeviceKind::secondTransmitterThroughReceiver };
            held = runMessageLoopUntil ([this] { return isHeld (first) && isHeld (second); }, std::chrono::seconds (5));
        }

        static WirelessProtocol::TransmitterStatus transmitter (std::uint16_t productId, std::uint32_t serial)
        {
            auto status = linkedTransmitter (productId, serial, { 2, 5, 3 });
            status.ledBrightness = Types::ledsBright;
            status.gainAssistMode = 2;
            status.gainAssistLevel = 20;
            status.muteLock = 1;
            return status;
        }

        bool isHeld (BaseSessionInfo::UID k) { return session->findHeldSessionInfo (k) != nullptr; }
        BaseSessionInfo& slot (BaseSessionInfo::UID k) { return session->findSessionInfo (k); }
        std::vector<BaseSessionInfo::UID> pending() const { return session->getTransmitters().pendingTransmitters.get(); }

        WirelessTxThruDevice& entry (bool secondEntry)
        {
            auto& receiver = dynamic_cast<WirelessRxDevice&> (*record (*rx).device);
            return secondEntry ? *receiver.secondTransmitter : *receiver.firstTransmitter;
        }

        /** The halt requests (parameter 30) written through the receiver to transmitter n. */
        int haltsSent (int n) const
        {
            int count = 0;

            for (auto& p : rx->getWrites ((std::uint8_t) (WirelessProtocol::Command::firstThrough + n)))
                count += p.bytes[1] == WirelessProtocol::TransmitterParameter::halt ? 1 : 0;

            return count;
        }

        /** Takes transmitter n out of radio contact until back() is called. */
        void leave (int n)
        {
            away[(size_t) n] = rx->getTransmitter (n);
            rx->setTransmitter (n, {});
        }

        void back (int n) { rx->setTransmitter (n, away[(size_t) n]); }

        LumoFirmwareRows table;
        BaseSessionInfo::UID first, second;
        bool held = false;
        juce::int64 nowMs = 1'000'000;
        std::array<WirelessProtocol::TransmitterStatus, 2> away {};
    };
}

TEST (SessionWireless, ATransmitterSlotShowsItsEntryAndFollowsItBothWays)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& record = s.slot (s.first);
    auto& w = record.wireless;

    // The transmitter's own name and values, not the receiver's.
    EXPECT_EQ (record.name.get(), "TxA");
    EXPECT_EQ (s.slot (s.second).name.get(), "TxB");
    EXPECT_EQ (w.batteryLevel.get(), 50);
    EXPECT_EQ (w.productCode.get(), 45);
    EXPECT_EQ (s.slot (s.second).wireless.productCode.get(), 86);
    EXPECT_EQ (w.ledBrightness.get(), Types::ledsBright);
    EXPECT_TRUE (w.muteButtonOff.get());
    EXPECT_TRUE (s.pending().empty());

    // What the transmitter reports reaches the record, the user's settings included.
    auto status = s.rx->getTransmitter (0);
    status.batteryLevel = 31;
    status.lavalierGain = 1;
    status.markerMode = 1;
    status.alwaysRecording = 1;
    status.recordingEnabled = 1;
    status.recordingFormat = 1;
    s.rx->setTransmitter (0, status);
    EXPECT_TRUE (runMessageLoopUntil ([&] {
        return w.batteryLevel.get() == 31 && w.padSetting.get() == 1 && w.buttonMode.get() == Types::buttonMarker
            && w.recordingMode.get() == Types::recordingAlways && w.recordingFormat.get() == 1;
    }));
    EXPECT_TRUE (s.pending().empty());

    // A reported value set on the record goes to the transmitter at once, and stays.
    w.ledBrightness.set (Types::ledsMid);
    w.padSetting.set (0);
    s.settle();
    EXPECT_EQ (s.rx->getTransmitter (0).ledBrightness, Types::ledsMid);
    EXPECT_EQ (s.rx->getTransmitter (0).lavalierGain, 0);
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1200));
    EXPECT_EQ (w.ledBrightness.get(), Types::ledsMid);
    EXPECT_EQ (w.padSetting.get(), 0);
    EXPECT_TRUE (s.pending().empty());
}

TEST (SessionWireless, TheUsersTransmitterSettingsWaitInThePendingList)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& a = s.slot (s.first).wireless;
    auto& b = s.slot (s.second).wireless;
    s.rx->clearPackets();

    // Recording always forces the uncompressed format; the key is listed once however often
    // the page sets it, and nothing reaches the transmitter.
    testsupport::PropertyEmissions<std::vector<DeviceUID>> listed (s.session->getTransmitters().pendingTransmitters);
    a.recordingMode.set (Types::recordingAlways);
    a.recordingMode.set (Types::recordingAlways);
    a.recordingFormat.set (0);
    EXPECT_EQ (a.recordingFormat.get(), 1);
    EXPECT_EQ (s.pending(), (std::vector<DeviceUID> { s.first }));
    EXPECT_EQ (listed.count(), 1);
    EXPECT_EQ (s.rx->getTransmitter (0).alwaysRecording, 0);

    // Back to the transmitter's values: no longer pending.
    a.recordingMode.set (Types::recordingOff);
    a.recordingFormat.set (0);
    EXPECT_TRUE (s.pending().empty());

    // The LUMO family records on the button: the two modes follow each other.
    a.recordingMode.set (Types::recordingManual);
    EXPECT_EQ (a.buttonMode.get(), Types::buttonRecord);
    a.buttonMode.set (Types::buttonMarker);
    EXPECT_EQ (a.recordingMode.get(), Types::recordingOff);
    EXPECT_EQ (s.pending(), (std::vector<DeviceUID> { s.first }));

    // While pending, a change the transmitter reports still reaches the record.
    auto status = s.rx->getTransmitter (0);
    status.markerMode = 0;
    status.muteLock = 0;
    s.rx->setTransmitter (0, status);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return a.buttonMode.get() == Types::buttonMute; }));

    // The SARN family's button mode goes to the transmitter at once and is never pending;
    // its recording mode on the button leaves the button mode alone.
    s.session->getTransmitters().refreshTransmitterRecords();
    ASSERT_TRUE (s.pending().empty());
    b.buttonMode.set (Types::buttonMarker);
    s.settle();
    EXPECT_EQ (s.rx->getTransmitter (1).markerMode, 1);
    EXPECT_TRUE (s.pending().empty());
    b.recordingMode.set (Types::recordingManual);
    EXPECT_EQ (b.buttonMode.get(), Types::buttonMarker);
    EXPECT_EQ (s.pending(), (std::vector<DeviceUID> { s.second }));
}

TEST (SessionWireless, DiscardingPendingSettingsGivesTheRecordsTheTransmittersValues)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& a = s.slot (s.first).wireless;
    auto& b = s.slot (s.second).wireless;

    a.recordingMode.set (Types::recordingAlways);
    b.recordingFormat.set (1);
    ASSERT_EQ (s.pending(), (std::vector<DeviceUID> { s.first, s.second }));
    // A key whose slot has gone meanwhile is dropped as well.
    auto keys = s.pending();
    keys.push_back ({ 12345, DeviceKind::firstTransmitterThroughReceiver });
    s.session->getTransmitters().pendingTransmitters.set (keys);

    s.rx->clearPackets();
    s.session->getTransmitters().refreshTransmitterRecords();
    EXPECT_TRUE (s.pending().empty());
    EXPECT_EQ (a.recordingMode.get(), Types::recordingOff);
    // The format forced by the discarded mode goes back to the transmitter's too.
    EXPECT_EQ (a.recordingFormat.get(), 0);
    EXPECT_EQ (b.recordingFormat.get(), 0);
    EXPECT_EQ (s.rx->countWrites (13) + s.rx->countWrites (14), 0);
}

TEST (SessionWireless, ApplyingPendingSettingsReachesTheTransmitterAndIsConfirmedWhenItAnswers)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& a = s.slot (s.first).wireless;

    // Nothing pending: nothing is sent and nothing waits.
    s.rx->clearPackets();
    s.session->getTransmitters().syncTransmitterRecords();
    EXPECT_EQ (s.rx->countWrites (13) + s.rx->countWrites (14), 0);
    EXPECT_FALSE (s.entry (false).haltRequested.get());

    a.recordingMode.set (Types::recordingAlways);
    s.session->getTransmitters().syncTransmitterRecords();
    s.settle();
    const auto sent = s.rx->getTransmitter (0);
    EXPECT_EQ (sent.alwaysRecording, 1);
    EXPECT_EQ (sent.recordingEnabled, 1);
    EXPECT_EQ (sent.recordingFormat, 1);
    EXPECT_EQ (s.haltsSent (0), 1);
    EXPECT_EQ (s.haltsSent (1), 0);
    EXPECT_TRUE (s.entry (false).haltRequested.get());

    // Not trusted again before two seconds, even though it answers.
    s.nowMs += 1500;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (s.entry (false).haltRequested.get());
    EXPECT_EQ (s.pending(), (std::vector<DeviceUID> { s.first }));

    s.nowMs += 1000;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! s.entry (false).haltRequested.get(); }));
    EXPECT_TRUE (s.pending().empty());
    EXPECT_EQ (a.recordingMode.get(), Types::recordingAlways);
    EXPECT_EQ (a.recordingFormat.get(), 1);
    EXPECT_TRUE (s.isHeld (s.first));

    // Confirmed: the transmitter's reports reach the record again.
    auto status = s.rx->getTransmitter (0);
    status.batteryLevel = 12;
    s.rx->setTransmitter (0, status);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return a.batteryLevel.get() == 12; }));
}

TEST (SessionWireless, ATransmitterAwayAfterTheApplyKeepsItsSlotUntilItIsBackOrGivenUp)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& a = s.slot (s.first).wireless;
    std::vector<BaseSessionInfo::UID> removed, added, listChanges;
    s.session->getTransmitters().transmitterRemoved.connect ([&] (BaseSessionInfo::UID k) { removed.push_back (k); });
    s.session->getTransmitters().transmitterAdded.connect ([&] (BaseSessionInfo::UID k) { added.push_back (k); });
    s.session->deviceListChanged.connect ([&] (BaseSessionInfo::UID k) { listChanges.push_back (k); });
    auto& entry = s.entry (false);

    // It restarts with its new settings and is away for a while: back in time, it is confirmed.
    a.recordingMode.set (Types::recordingBackup);
    s.session->getTransmitters().syncTransmitterRecords();
    s.settle();
    s.leave (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! entry.connected.get(); }));
    s.nowMs += 2500;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (entry.haltRequested.get());
    EXPECT_TRUE (s.isHeld (s.first));
    EXPECT_FALSE (s.session->getTransmitters().isTransmitterPresent (s.first));

    s.back (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! entry.haltRequested.get(); }));
    EXPECT_TRUE (s.isHeld (s.first));
    EXPECT_TRUE (s.pending().empty());
    EXPECT_EQ (a.recordingMode.get(), Types::recordingBackup);
    EXPECT_TRUE (removed.empty() && added.empty() && listChanges.empty());

    // Away past 23 seconds: given up, its slot goes; it gets a new one when it is heard again.
    a.recordingMode.set (Types::recordingOff);
    s.session->getTransmitters().syncTransmitterRecords();
    s.settle();
    s.leave (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! entry.connected.get(); }));
    s.nowMs += 22'900;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (s.isHeld (s.first));

    s.nowMs += 100;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! s.isHeld (s.first); }));
    EXPECT_FALSE (entry.haltRequested.get());
    EXPECT_EQ (listChanges, (std::vector<BaseSessionInfo::UID> { s.first }));
    EXPECT_TRUE (s.pending().empty());
    EXPECT_TRUE (s.isHeld (s.second));

    s.back (0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.isHeld (s.first); }));
    EXPECT_EQ (added, (std::vector<BaseSessionInfo::UID> { s.first }));
    EXPECT_EQ (s.slot (s.first).wireless.recordingMode.get(), Types::recordingOff);
}

TEST (SessionWireless, TransmitterAccessorsAnswerOnlyWhileInRadioContact)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    const auto receiver = s.key (*s.rx);

    struct Row
    {
        const char* what;
        BaseSessionInfo::UID key;
        bool present;
        std::uint16_t product;
        FirmwareVersion firmware;
    };

    auto check = [&] (const Row& row) {
        SCOPED_TRACE (row.what);
        EXPECT_EQ (s.session->getTransmitters().isTransmitterPresent (row.key), row.present);
        EXPECT_EQ (s.session->getTransmitters().transmitterProductCode (row.key), row.product);
        EXPECT_EQ (s.session->getTransmitters().transmitterFirmwareVersion (row.key), row.firmware);
    };

    check ({ "first", s.first, true, 45, { 2, 5, 3 } });
    check ({ "second", s.second, true, 86, { 2, 5, 3 } });
    check ({ "the receiver's own key", receiver, false, 0, { 0, 0, 0 } });
    check ({ "another receiver's", { receiver.id + 1, DeviceKind::firstTransmitterThroughReceiver }, false, 0, { 0, 0, 0 } });

    s.leave (1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! s.isHeld (s.second); }));
    check ({ "second, away", s.second, false, 0, { 0, 0, 0 } });
}

TEST (SessionWireless, AReceiverExcludedWhileItsTransmitterAppliesSettingsTakesTheTransmitterSlotsAlong)
{
    ReceiverWithTwoTransmitters s;
    ASSERT_TRUE (s.held);
    auto& record = s.slot (s.first);
    record.wireless.recordingMode.set (Types::recordingAlways);
    s.session->getTransmitters().syncTransmitterRecords();
    ASSERT_TRUE (s.entry (false).haltRequested.get());

    // A page on the first transmitter, bound once to its current record.
    Property<DeviceUID> pageKey { s.first };
    CurrentWireless page (WirelessHandle { *s.session }, pageKey);
    int pageSaw = 0;
    page.state().recordingMode.changed.connect ([&] (auto) { ++pageSaw; });

    s.session->excludedDeviceIds.set ({ s.key (*s.rx).id });
    EXPECT_FALSE (s.isHeld (s.key (*s.rx)));
    EXPECT_FALSE (s.isHeld (s.first));
    EXPECT_FALSE (s.isHeld (s.second));
    EXPECT_EQ (page.held(), nullptr);

    // The old slot record no longer reaches the receiver's entries, which are gone, nor the
    // page, which was told the defaults.
    EXPECT_EQ (page.state().recordingMode.get(), WirelessState().recordingMode.get());
    pageSaw = 0;
    record.wireless.recordingMode.set (Types::recordingManual);
    record.wireless.buttonMode.set (Types::buttonMarker);
    EXPECT_EQ (pageSaw, 0);
    EXPECT_TRUE (s.pending().empty());
    s.nowMs += 3000;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
}
