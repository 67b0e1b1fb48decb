#include "devices/wireless/WDravik.h"
#include "devices/wireless/WirelessTestBench.h"

#include <gtest/gtest.h>

using testsupport::runMessageLoopFor;
using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    using DravikBytes = std::vector<std::uint8_t>;

    std::vector<DravikBytes> dravikWritesOf (const peers::SimulatedWireless& peer, std::uint8_t command)
    {
        std::vector<DravikBytes> found;

        for (auto& p : peer.getWrites (command))
            found.push_back ({ p.bytes.begin(), p.bytes.begin() + 3 });

        return found;
    }

    /** A Dravik receiver (106, or 125 with the second output gain) and transmitter (105) on
        the simulated bus. */
    struct DravikBench : testsupport::WirelessUnitsBench
    {
        explicit DravikBench (std::uint16_t receiverProduct = 106)
            : rx (plug ({ receiverProduct, "DRX1" })), tx (plug ({ 105, "DTX1" }))
        {
        }

        std::unique_ptr<WDravikRx> receiver (bool fixedOutput = false)
        {
            return bind<WDravikRx> (*rx, fixedOutput, rx->getSpec().productId != 106);
        }

        /** Transmitter slot n of the receiver in radio contact, or empty. */
        void link (int n, bool inContact)
        {
            rx->setTransmitter (n, inContact ? peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 2, 3 }) : WirelessProtocol::TransmitterStatus {});
        }

        std::unique_ptr<peers::SimulatedWireless> rx, tx;
    };
}

TEST (WDravikModels, OutputGainsHaveTheirOwnByteCodes)
{
    struct Case
    {
        int gain;
        juce::uint8 first, second;
    };

    for (auto c : { Case { 0, 10, 0 }, Case { 1, 14, 12 }, Case { 2, 16, 18 }, Case { 3, 0, 0 }, Case { -1, 0, 0 } })
    {
        SCOPED_TRACE (c.gain);
        EXPECT_EQ (WDravikRx::outputGainCode (Types::CoarseGain (c.gain)), c.first);
        EXPECT_EQ (WDravikRx::secondOutputGainCode (Types::CoarseGain (c.gain)), c.second);
    }

    struct Read
    {
        juce::uint8 code;
        int first;   // -1: no gain's code
        int second;
    };

    for (auto r : { Read { 10, 0, 1 }, Read { 14, 1, 1 }, Read { 16, 2, 1 }, Read { 0, -1, 0 }, Read { 18, -1, 2 }, Read { 12, -1, 1 } })
    {
        SCOPED_TRACE ((int) r.code);
        auto gain = Types::CoarseGain (7);
        EXPECT_EQ (WDravikRx::outputGainOfCode (r.code, gain), r.first >= 0);
        EXPECT_EQ ((int) gain, r.first >= 0 ? r.first : 7);
        EXPECT_EQ ((int) WDravikRx::secondOutputGainOfCode (r.code), r.second);
    }
}

TEST (WDravikModels, AnUnknownOutputGainCodeLeavesTheGainAndAFailedSecondReadGivesZero)
{
    DravikBench b (125);
    b.rx->setRegister (62, { 16 });
    b.rx->setRegister (65, { 18 });
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    EXPECT_EQ ((int) model->outputGain.get(), 2);
    EXPECT_EQ ((int) model->secondOutputGain.get(), 2);
    // Read values are not written back.
    EXPECT_TRUE (dravikWritesOf (*b.rx, 62).empty());
    EXPECT_TRUE (dravikWritesOf (*b.rx, 65).empty());

    b.rx->setRegister (62, { 12 });
    model->readSettings();
    EXPECT_EQ ((int) model->outputGain.get(), 2);

    // Unanswered, 62 reads as 0 (no code either); 65 reads as 0, gain 0.
    b.rx->setRefused ({ 62, 65 });
    model->readSettings();
    EXPECT_EQ ((int) model->outputGain.get(), 2);
    EXPECT_EQ ((int) model->secondOutputGain.get(), 0);

    b.rx->setRefused ({});
    b.rx->setRegister (65, { 12 });
    ASSERT_TRUE (model->poll (true));
    EXPECT_EQ ((int) model->secondOutputGain.get(), 1);
    b.rx->setRefused ({ 65 });
    ASSERT_TRUE (model->poll (true));
    EXPECT_EQ ((int) model->secondOutputGain.get(), 0);
}

TEST (WDravikModels, GainAndRoutingChangesWriteTheirCommands)
{
    DravikBench b (125);
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    b.rx->clearPackets();

    model->outputGain.set (Types::CoarseGain (1));
    model->secondOutputGain.set (Types::CoarseGain (2));
    model->routing.set (Types::Safety);
    // The receiver base's gain never goes out.
    model->coarseGain.set (Types::CoarseGain (2));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (dravikWritesOf (*b.rx, 62), (std::vector<DravikBytes> { { 62, 0, 14 } }));
    EXPECT_EQ (dravikWritesOf (*b.rx, 65), (std::vector<DravikBytes> { { 65, 0, 18 } }));
    EXPECT_EQ (dravikWritesOf (*b.rx, 20), (std::vector<DravikBytes> { { 20, 0, 2 } }));
    EXPECT_TRUE (dravikWritesOf (*b.rx, 5).empty());

    // Outside the table: the byte 0.
    b.rx->clearPackets();
    model->outputGain.set (Types::CoarseGain (5));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (dravikWritesOf (*b.rx, 62), (std::vector<DravikBytes> { { 62, 0, 0 } }));

    // The polled routing is the unit's byte; a receiver without the second gain never asks 65.
    DravikBench plain;
    plain.rx->setRegister (20, { 1 });
    auto other = plain.receiver();
    ASSERT_TRUE (plain.settled);
    EXPECT_EQ (other->routing.get(), Types::Merged);
    EXPECT_FALSE (other->wasRoutingZero());
    EXPECT_EQ (plain.rx->countReads (65), 0);
    EXPECT_TRUE (dravikWritesOf (*plain.rx, 20).empty());
}

TEST (WDravikModels, AFixedOutputReceiverHoldsCommandTwentyAtZero)
{
    DravikBench b;
    b.rx->setRegister (20, { 2 });
    auto model = b.receiver (true);
    ASSERT_TRUE (b.settled);
    EXPECT_EQ (dravikWritesOf (*b.rx, 20), (std::vector<DravikBytes> { { 20, 0, 1 }, { 20, 0, 0 } }));
    EXPECT_EQ (model->routing.get(), Types::Split);

    // Every settings read does it again; the routing is neither taken nor written.
    b.rx->clearPackets();
    b.rx->setRegister (20, { 2 });
    model->readSettings();
    model->routing.set (Types::Merged);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (dravikWritesOf (*b.rx, 20), (std::vector<DravikBytes> { { 20, 0, 1 }, { 20, 0, 0 } }));
    EXPECT_EQ (model->routing.get(), Types::Merged);

    EXPECT_TRUE (model->writeRoutingIfFixed (3));
    EXPECT_EQ (b.rx->getByte (20), 3);
    DravikBench free;
    auto unfixed = free.receiver();
    ASSERT_TRUE (free.settled);
    free.rx->clearPackets();
    EXPECT_FALSE (unfixed->writeRoutingIfFixed (3));
    EXPECT_TRUE (dravikWritesOf (*free.rx, 20).empty());
}

TEST (WDravikModels, DestroyingAFixedOutputReceiverLeavesCommandTwentyAtZero)
{
    struct Case
    {
        const char* what;
        bool fixedOutput;
        std::uint8_t atBinding;
        bool unplugged;
        std::vector<DravikBytes> writes;
    };

    const Case cases[] = {
        { "routing read 2", true, 2, false, { { 20, 0, 1 }, { 20, 0, 0 } } },
        { "routing read 0", true, 0, false, { { 20, 0, 0 } } },
        { "device gone", true, 2, true, {} },
        { "not fixed", false, 2, false, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DravikBench b;
        b.rx->setRegister (20, { c.atBinding });
        auto model = b.receiver (c.fixedOutput);
        ASSERT_TRUE (b.settled);
        EXPECT_EQ (model->wasRoutingZero(), c.atBinding == 0);

        if (c.unplugged)
        {
            b.rx->unplug();
            b.devices.scanDevices();
        }

        b.rx->clearPackets();
        model.reset();
        EXPECT_EQ (dravikWritesOf (*b.rx, 20), c.writes);
    }
}

TEST (WDravikModels, TheSecondTransmitterConnectingResolvesAPendingFirstPairing)
{
    for (bool firstThere : { false, true })
    {
        SCOPED_TRACE (firstThere);
        DravikBench b;
        b.link (0, firstThere);
        auto model = b.receiver();
        ASSERT_TRUE (b.settled);
        ASSERT_EQ (model->firstTransmitter->connected.get(), firstThere);
        ASSERT_EQ (model->firstPairing.get(), firstThere ? Types::paired : Types::notPaired);

        b.rx->clearPackets();
        model->firstPairing.set (Types::pairing);
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
        EXPECT_EQ (b.rx->countLetters (WirelessProtocol::Letter::startPairing), 1);

        b.link (1, true);
        ASSERT_TRUE (model->poll (true));
        EXPECT_TRUE (model->secondTransmitter->connected.get());
        EXPECT_EQ (model->secondPairing.get(), Types::paired);
        EXPECT_EQ (model->firstPairing.get(), firstThere ? Types::paired : Types::notPaired);

        b.link (1, false);
        ASSERT_TRUE (model->poll (true));
        EXPECT_EQ (model->secondPairing.get(), Types::notPaired);
    }
}

TEST (WDravikModels, APairingLeftInProgressIsResolvedWhenItsTimeOutFires)
{
    struct Case
    {
        const char* what;
        bool firstThere;
        std::function<void (WDravikRx&)> meanwhile;
        Types::PairingState after;
    };

    const Case cases[] = {
        { "no transmitter", false, {}, Types::notPaired },
        { "transmitter there", true, {}, Types::paired },
        { "changed before", true, [] (WDravikRx& m) { m.firstPairing.set (Types::notPaired); }, Types::notPaired },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DravikBench b;
        b.link (0, c.firstThere);
        auto model = b.receiver();
        ASSERT_TRUE (b.settled);
        model->pairingTimeoutMs = 200;
        model->firstPairing.set (Types::pairing);
        runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_EQ (model->firstPairing.get(), Types::pairing);

        if (c.meanwhile)
            c.meanwhile (*model);

        runMessageLoopFor (std::chrono::milliseconds (400));
        EXPECT_EQ (model->firstPairing.get(), c.after);
    }

    // The check of a model that has gone does nothing.
    DravikBench b;
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    model->pairingTimeoutMs = 100;
    model->firstPairing.set (Types::pairing);
    model.reset();
    runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_EQ (WDravikRx::defaultPairingTimeoutMs, 20000);
}

TEST (WDravikModels, TransmittersArePolledByLetterAndTheLedsByCode)
{
    DravikBench b;
    auto status = peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 2, 3 });
    status.batteryLevel = 64;
    status.ledBrightness = Types::ledsMid;
    b.rx->setTransmitter (0, status);
    b.rx->setRegister (61, { 2 });
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);

    auto& first = *model->firstTransmitter;
    EXPECT_TRUE (first.connected.get());
    EXPECT_FALSE (model->secondTransmitter->connected.get());
    EXPECT_EQ (first.serialText.get(), "FFFFFFFF");
    EXPECT_EQ (first.productId.get(), 105);
    EXPECT_EQ (first.batteryLevel.get(), 64);
    EXPECT_EQ (first.brightness.get(), Types::ledsMid);
    EXPECT_EQ (first.firmwareVersion.get(), (FirmwareVersion { 1, 2, 3 }));
    EXPECT_EQ ((int) model->brightness.get(), 1);
    EXPECT_GE (b.rx->countLetters (WirelessProtocol::Letter::transmitterStatus), 2);
    EXPECT_EQ (b.rx->countReads (11), 0);
    EXPECT_EQ (b.rx->countReads (12), 0);

    b.rx->clearPackets();
    model->brightness.set (Types::ledsBright);
    first.brightness.set (Types::LEDsBrightnessType (2));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    // The receiver's and the transmitter's own request threads: in either order.
    std::vector<DravikBytes> writes;

    for (auto& p : b.rx->getWrites (61))
        writes.push_back ({ p.bytes.begin(), p.bytes.begin() + 4 });

    std::sort (writes.begin(), writes.end());
    EXPECT_EQ (writes, (std::vector<DravikBytes> { { 61, 0, 0, 0 }, { 61, 0, 1, 3 } }));
    EXPECT_EQ (b.rx->getTransmitter (0).ledBrightness, 2);
}

TEST (WDravikModels, TheTransmitterSendsNoReadWhenBound)
{
    DravikBench b;
    WDravikTx model (b.devices);
    model.active.set (true);
    model.deviceId.set (WirelessTestBench::idOf (*b.tx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    runMessageLoopFor (std::chrono::milliseconds (1200));
    EXPECT_TRUE (b.tx->getPackets().empty());
    EXPECT_EQ (model.batteryLevel.get(), 0);
}

TEST (WDravikModels, ModelsSurvivePluggingUnpluggingMidPollAndDestruction)
{
    DravikBench b;
    WirelessTestBench::churnModels (
        b.devices, *b.tx, *b.rx,
        [&] (int round, bool receiver) -> std::unique_ptr<WirelessDevice> {
            if (receiver)
            {
                auto model = std::make_unique<WDravikRx> (b.devices, (round % 4) == 1, (round % 3) == 0);
                model->pairingTimeoutMs = 50;
                model->firstPairing.set (Types::pairing);
                return model;
            }

            return std::make_unique<WDravikTx> (b.devices);
        },
        106);

    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.tx)), 0);
    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.rx)), 0);
}
