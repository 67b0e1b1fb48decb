#include "devices/wireless/WLumo2.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/Session.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::runMessageLoopUntil;
using testsupport::SessionOnSimulatedBus;
using Types = WirelessDeviceTypes;

namespace
{
    /** A session on the simulated bus with a LUMO II receiver and transmitter plugged in
        (admitted through the test override of the model list). */
    struct WirelessSession : SessionOnSimulatedBus
    {
        WirelessSession()
        {
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "TX9" });
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "RX9" });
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

    EXPECT_FALSE (s.record (*s.rx).connected.get());   // the default record: no slot
    EXPECT_TRUE (s.record (*s.tx).connected.get());
    EXPECT_EQ (s.rx->countLetters ('6'), 1);
    EXPECT_EQ (s.tx->countLetters ('6'), 1);
    EXPECT_EQ (s.tx->countLetters ('w'), 1);   // no update: the battery profile is checked

    s.session->updateRequired.connect ([&] (BaseSessionInfo::UID k) { required.push_back (k); });
    s.rx->setUpdateNeeded (false);
    s.session->addPresentHidDevices();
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
    s.start();

    const auto receiverId = s.key (*s.rx).id;
    const BaseSessionInfo::UID first { receiverId, DeviceKind::firstTransmitterThroughReceiver };
    const BaseSessionInfo::UID second { receiverId, DeviceKind::secondTransmitterThroughReceiver };
    std::vector<BaseSessionInfo::UID> added, removed, required;
    s.session->transmitterAdded.connect ([&] (BaseSessionInfo::UID k) { added.push_back (k); });
    s.session->transmitterRemoved.connect ([&] (BaseSessionInfo::UID k) { removed.push_back (k); });
    s.session->updateRequired.connect ([&] (BaseSessionInfo::UID k) { required.push_back (k); });
    auto held = [&] (BaseSessionInfo::UID k) { return s.session->findHeldSessionInfo (k) != nullptr; };
    auto seen = [] (const std::vector<BaseSessionInfo::UID>& keys, BaseSessionInfo::UID k) { return std::find (keys.begin(), keys.end(), k) != keys.end(); };

    ASSERT_TRUE (runMessageLoopUntil ([&] { return held (first) && held (second); }, std::chrono::seconds (5)));
    EXPECT_TRUE (seen (added, first) && seen (added, second));
    EXPECT_EQ (s.session->findSessionInfo (first).serialNumber, "4242");
    EXPECT_EQ (s.session->findSessionInfo (first).firmwareVersion, (FirmwareVersion { 2, 5, 3 }));
    EXPECT_EQ (s.session->findSessionInfo (second).serialNumber, "77");
    EXPECT_FALSE (s.session->isTransmitterUpdateAvailable (second));

    const auto entry = s.session->findReceiverTransmitter (receiverId, true);
    ASSERT_TRUE (entry.has_value());
    EXPECT_TRUE (entry->present);
    EXPECT_EQ (entry->productId, 30);

    // Out of radio contact: the slot goes.
    s.rx->setTransmitter (1, {});
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! held (second); }, std::chrono::seconds (5)));
    EXPECT_TRUE (seen (removed, second));
    EXPECT_FALSE (s.session->isTransmitterUpdateAvailable (second));

    // Back with firmware below its row: announced for an update, and no slot.
    s.rx->setTransmitter (1, linkedTransmitter (30, 77, { 2, 4, 9 }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return seen (required, second); }, std::chrono::seconds (5)));
    EXPECT_FALSE (held (second));
    EXPECT_TRUE (s.session->isTransmitterUpdateAvailable (second));

    // The receiver leaves: its transmitters' slots go with it.
    removed.clear();
    s.rx->unplug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! held (first); }, std::chrono::seconds (5)));
    EXPECT_TRUE (seen (removed, first) && seen (removed, second));
    EXPECT_FALSE (s.session->findReceiverTransmitter (receiverId, false).has_value());
    EXPECT_FALSE (s.session->isTransmitterUpdateAvailable (first));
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
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.record (*s.rx).connected.get(); }, std::chrono::seconds (5)));
    s.tx->unplug();
    s.scan();
    ASSERT_FALSE (s.record (*s.tx).connected.get());
    s.rx->setTransmitter (0, linkedTransmitter (45, 4242, { 2, 5, 3 }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (first) != nullptr; }, std::chrono::seconds (5)));
    ASSERT_EQ (s.slotKeys().front(), first);

    // A firmware update takes the receiver's model out of service, not the transmitter's slot.
    s.session->detachDevice (receiver.id);
    EXPECT_EQ (s.record (*s.rx).device->deviceId.get(), -1);
    s.session->reattachDevice (receiver.id);
    EXPECT_EQ (s.record (*s.rx).device->deviceId.get(), receiver.id);
}
