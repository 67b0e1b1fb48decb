#include "devices/wireless/WSarn.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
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
    /** Firmware rows that admit every SARN unit at any version, process-wide while it lives. */
    struct SarnFirmwareRows
    {
        SarnFirmwareRows()
        {
            resetFirmwareVersionTable ({ { 86, {}, {}, {}, false }, { 88, {}, {}, {}, false }, { 95, {}, {}, {}, false }, { 97, {}, {}, {}, false } });
        }

        ~SarnFirmwareRows() { resetFirmwareVersionTable ({}); }
    };

    /** A session on the simulated bus with the four SARN units plugged in: receivers 88 and
        97 (no timecode) and transmitters 86 and 95. Set their registers, then start. */
    struct SarnSession : SessionOnSimulatedBus
    {
        SarnSession()
        {
            using Options = peers::SimulatedWireless::Options;
            // Firmware of the SARN line's own numbering: its packets are as long as any.
            rx = std::make_unique<peers::SimulatedWireless> (bus, Options { 88, "SRX9", { 1, 3, 0 } });
            rxPlain = std::make_unique<peers::SimulatedWireless> (bus, Options { 97, "SRX8" });
            tx = std::make_unique<peers::SimulatedWireless> (bus, Options { 86, "STX9" });
            txLater = std::make_unique<peers::SimulatedWireless> (bus, Options { 95, "STX8" });
        }

        ~SarnSession()
        {
            session.reset();
            rx.reset();
            rxPlain.reset();
            tx.reset();
            txLater.reset();
        }

        BaseSessionInfo::UID key (const peers::SimulatedWireless& peer) const
        {
            const auto& spec = peer.getSpec();
            return makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber));
        }

        BaseSessionInfo& record (const peers::SimulatedWireless& peer) { return session->findSessionInfo (key (peer)); }

        std::vector<peers::SimulatedWireless*> units() const { return { rx.get(), rxPlain.get(), tx.get(), txLater.get() }; }

        /** The writes of these commands the unit received, each as its first three bytes. */
        static std::vector<std::vector<std::uint8_t>> writesOf (const peers::SimulatedWireless& peer, std::vector<std::uint8_t> commands)
        {
            std::vector<std::vector<std::uint8_t>> found;

            for (auto& p : peer.getPackets())
                if (p.isParameterWrite() && std::find (commands.begin(), commands.end(), p.bytes[0]) != commands.end())
                    found.push_back ({ p.bytes.begin(), p.bytes.begin() + 3 });

            return found;
        }

        SarnFirmwareRows rows;
        std::unique_ptr<peers::SimulatedWireless> rx, rxPlain, tx, txLater;
    };
}

TEST (SessionWSarn, EachSarnUnitGetsItsKindAndModel)
{
    SarnSession s;
    s.rx->setRegister (37, { 2 });
    // The receiver without timecode does not answer command 40 and still gets the rest.
    s.rxPlain->setRefused ({ 40 });
    s.rxPlain->setRegister (19, { 1 });
    s.rxPlain->setRegister (36, { 1 });
    s.rxPlain->setRegister (37, { 2 });
    s.tx->setRegister (37, { 1 });
    s.start();

    struct Row
    {
        peers::SimulatedWireless* unit;
        juce::int32 kind;
        bool receiver;
        const char* name;
    };

    for (auto& row : { Row { s.rx.get(), DeviceKind::sarnReceiver, true, "SARN RX" }, Row { s.rxPlain.get(), DeviceKind::lumoReceiver, true, "SARN RX" },
                       Row { s.tx.get(), DeviceKind::sarnTransmitter, false, "SARN TX" },
                       Row { s.txLater.get(), DeviceKind::lumoTransmitter, false, "SARN TX" } })
    {
        SCOPED_TRACE (row.unit->getSpec().productId);
        ASSERT_EQ (s.key (*row.unit).kind, row.kind);
        auto& record = s.record (*row.unit);
        ASSERT_TRUE (record.connected.get());
        EXPECT_EQ (record.name.get(), row.name);
        EXPECT_EQ (record.wireless.batteryLevel.get(), 80);
        EXPECT_EQ (dynamic_cast<WSarnRx*> (record.device.get()) != nullptr, row.receiver);
        EXPECT_EQ (dynamic_cast<WSarnTx*> (record.device.get()) != nullptr, ! row.receiver);
        EXPECT_TRUE (static_cast<WirelessDevice&> (*record.device).isPolling());
    }

    auto& plain = s.record (*s.rxPlain);
    auto* plainModel = dynamic_cast<WSarnRx*> (plain.device.get());
    ASSERT_NE (plainModel, nullptr);
    EXPECT_TRUE (plainModel->timecodeOptional);
    EXPECT_FALSE (dynamic_cast<WSarnRx&> (*s.record (*s.rx).device).timecodeOptional);
    EXPECT_EQ (plain.wireless.buttonMode.get(), Types::buttonRecord);
    EXPECT_TRUE (plain.wireless.plugInDetect.get());
    EXPECT_EQ ((int) plainModel->highPassFilter.get(), 2);

    // Kinds 10, 11 and 12 join the record's high-pass filter; kind 13 does not.
    EXPECT_EQ ((int) s.record (*s.rx).microphone.highPassFilter[0].get(), 2);
    EXPECT_EQ ((int) s.record (*s.tx).microphone.highPassFilter[0].get(), 1);
    EXPECT_EQ ((int) plain.microphone.highPassFilter[0].get(), 0);

    for (auto* unit : s.units())
    {
        unit->clearPackets();
        s.record (*unit).microphone.highPassFilter[0].set ((HighPassFiltrable) 3);
    }

    s.settle();
    EXPECT_EQ (s.rx->countWrites (37), 1);
    EXPECT_EQ (s.tx->countWrites (37), 1);
    EXPECT_EQ (s.txLater->countWrites (37), 1);
    EXPECT_EQ (s.rxPlain->countWrites (37), 0);
    EXPECT_EQ (s.txLater->getByte (37), 3);
}

TEST (SessionWSarn, ARoutingChangeOfTheRecordWritesSafetyOutputAndTimecodeBits)
{
    SarnSession s;
    s.start();
    auto& w = s.record (*s.rx).wireless;
    ASSERT_EQ (w.routing.get(), Types::Split);

    struct Step
    {
        Types::RoutingType routing;
        std::vector<std::vector<std::uint8_t>> writes;
    };

    const Step steps[] = {
        { Types::Safety, { { 7, 0, 1 }, { 6, 0, 1 } } },
        { Types::Split, { { 7, 0, 0 }, { 6, 0, 0 } } },
        { Types::Safety, { { 7, 0, 1 }, { 6, 0, 1 } } },
        { Types::Timecode2, { { 39, 0, 0x82 }, { 7, 0, 0 }, { 6, 0, 4 } } },
        // The bit of the earlier timecode routing stays set.
        { Types::Timecode1, { { 39, 0, 0x83 }, { 6, 0, 3 } } },
        // Outside the enum: its bit would fall outside the timecode routings'.
        { (Types::RoutingType) 8, {} },
    };

    for (auto& step : steps)
    {
        SCOPED_TRACE ((int) step.routing);
        s.rx->clearPackets();
        w.routing.set (step.routing);
        s.settle();
        EXPECT_EQ (SarnSession::writesOf (*s.rx, { 6, 7, 39 }), step.writes);

        if (step.routing == Types::Safety || step.routing == Types::Timecode1)
        {
            // The next polls read it back as it was chosen, and write nothing.
            s.rx->clearPackets();
            testsupport::runMessageLoopFor (std::chrono::milliseconds (1100));
            EXPECT_EQ (w.routing.get(), step.routing);
            EXPECT_TRUE (SarnSession::writesOf (*s.rx, { 6, 7, 20, 39 }).empty());
        }
    }

    EXPECT_EQ (w.showModeBits.get(), 0x03);
}

TEST (SessionWSarn, ASafetyChannelSwitchedAtTheReceiverReachesTheRecordWithoutAWrite)
{
    SarnSession s;
    s.start();
    auto& w = s.record (*s.rx).wireless;
    s.rx->clearPackets();

    s.rx->setSafetyChannel (true);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return w.routing.get() == Types::Safety; }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1100));
    EXPECT_EQ (w.routing.get(), Types::Safety);
    EXPECT_TRUE (SarnSession::writesOf (*s.rx, { 6, 7, 20 }).empty());
}

TEST (SessionWSarn, TheRecordsRequestResetsTheTimecodeOnceAndKeepsTheStoredValues)
{
    SarnSession s;
    s.rx->setRegister (40, { 0x8C, 1, 2, 3, 4 });   // drop-frame, real time
    s.start();
    auto& w = s.record (*s.rx).wireless;
    ASSERT_EQ (w.frameRate.get(), Types::Fps29_97DropFrame);
    ASSERT_TRUE (w.timecodeRealTime.get());
    ASSERT_EQ (w.timecode.get(), 0x04030201u);
    s.rx->clearPackets();

    w.requestSignal();
    s.settle();
    const auto writes = s.rx->getWrites (40);
    ASSERT_EQ (writes.size(), 1u);
    EXPECT_EQ (std::vector<std::uint8_t> (writes[0].bytes.begin(), writes[0].bytes.begin() + 7), (std::vector<std::uint8_t> { 40, 0, 0x0C, 0, 0, 0, 0 }));
    EXPECT_TRUE (w.timecodeRealTime.get());
    EXPECT_EQ (w.timecode.get(), 0x04030201u);

    // The record's own timecode settings go out as they are set.
    s.rx->clearPackets();
    w.frameRate.set (Types::Fps25);
    s.settle();
    const auto settings = s.rx->getRegister (40);
    EXPECT_EQ (std::vector<std::uint8_t> (settings.begin(), settings.begin() + 5), (std::vector<std::uint8_t> { 0x82, 1, 2, 3, 4 }));
}

TEST (SessionWSarn, TheFirstVolumeIsTheGainOfModeThreeAndTheSecondThatOfModeFour)
{
    SarnSession s;
    s.rx->setRegister (5, { 3, 7 });
    s.start();
    auto& w = s.record (*s.rx).wireless;
    ASSERT_EQ ((int) w.outputGainMode.get(), 3);
    EXPECT_EQ (w.volume[0].get(), 7);
    s.rx->clearPackets();

    // Only the volume of the mode the receiver is in goes out.
    w.volume[0].set (12);
    w.volume[1].set (9);
    s.settle();
    EXPECT_EQ (SarnSession::writesOf (*s.rx, { 5 }), (std::vector<std::vector<std::uint8_t>> { { 5, 0, 3 } }));
    EXPECT_EQ (s.rx->getRegister (5)[1], 12);
}

TEST (SessionWSarn, TheChargeCaseReachesTheRecordsAndLeavesWithTheReceiver)
{
    SarnSession s;
    s.rx->setChargeCase (true, 0xC0FFEE);
    s.tx->setChargeCase (true, 0xC0FFEE);
    s.start();
    auto& receiver = s.record (*s.rx).wireless;
    auto& transmitter = s.record (*s.tx).wireless;

    EXPECT_TRUE (runMessageLoopUntil ([&] { return receiver.inChargeCase.get() && transmitter.inChargeCase.get(); }));
    EXPECT_EQ (receiver.chargeCaseId.get(), "00C0FFEE");
    EXPECT_EQ (transmitter.chargeCaseId.get(), "00C0FFEE");
    EXPECT_FALSE (s.record (*s.rxPlain).wireless.inChargeCase.get());

    s.rx->unplug();
    s.scan();
    ASSERT_FALSE (s.record (*s.rx).connected.get());
    EXPECT_FALSE (receiver.inChargeCase.get());
    EXPECT_TRUE (receiver.chargeCaseId.get().isEmpty());
}

TEST (SessionWSarn, TransmittersBehindASarnReceiverHoldSlotsAndTakeTheirButtonModeAtOnce)
{
    SarnSession s;
    s.rx->setRegister (15, { 'T', 'x', 'A' });
    s.rx->setRegister (16, { 'T', 'x', 'B' });
    s.rx->setTransmitter (0, peers::SimulatedWireless::transmitterInContact (86, 4242, { 1, 2, 3 }));
    s.rx->setTransmitter (1, peers::SimulatedWireless::transmitterInContact (95, 77, { 1, 4, 0 }));
    s.start();

    const auto receiverId = s.key (*s.rx).id;
    const BaseSessionInfo::UID first { receiverId, DeviceKind::firstTransmitterThroughReceiver };
    const BaseSessionInfo::UID second { receiverId, DeviceKind::secondTransmitterThroughReceiver };
    ASSERT_TRUE (runMessageLoopUntil ([&] { return s.session->findHeldSessionInfo (first) != nullptr && s.session->findHeldSessionInfo (second) != nullptr; }, std::chrono::seconds (30)));

    struct Row
    {
        BaseSessionInfo::UID key;
        int n;
        const char* name;
        const char* serial;
        FirmwareVersion firmware;
        std::uint16_t product;
    };

    for (auto& row : { Row { first, 0, "TxA", "4242", { 1, 2, 3 }, 86 }, Row { second, 1, "TxB", "77", { 1, 4, 0 }, 95 } })
    {
        SCOPED_TRACE (row.name);
        auto& record = s.session->findSessionInfo (row.key);
        EXPECT_EQ (record.name.get(), row.name);
        EXPECT_EQ (record.wireless.batteryLevel.get(), 50);
        EXPECT_EQ (record.serialNumber, row.serial);
        EXPECT_EQ (record.firmwareVersion, row.firmware);
        EXPECT_EQ (record.wireless.productCode.get(), row.product);

        // The button mode goes to the transmitter at once and never waits in the pending list.
        record.wireless.buttonMode.set (Types::buttonMarker);
        s.settle();
        EXPECT_EQ (s.rx->getTransmitter (row.n).markerMode, 1);
        EXPECT_TRUE (s.session->getTransmitters().pendingTransmitters.get().empty());
    }
}
