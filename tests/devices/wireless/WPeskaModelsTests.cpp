#include "devices/wireless/WPeska.h"
#include "devices/wireless/WirelessTestBench.h"

#include <gtest/gtest.h>

using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    using PeskaBytes = std::vector<std::uint8_t>;

    /** The parameter writes of these commands a unit received, each as its first three bytes. */
    std::vector<PeskaBytes> peskaWritesOf (const peers::SimulatedWireless& peer, std::initializer_list<std::uint8_t> commands)
    {
        std::vector<PeskaBytes> found;

        for (auto& p : peer.getPackets())
            if (p.isParameterWrite() && std::find (commands.begin(), commands.end(), p.bytes[0]) != commands.end())
                found.push_back ({ p.bytes.begin(), p.bytes.begin() + 3 });

        return found;
    }

    /** A PESKA receiver (70) and transmitter (68) on the simulated bus. */
    struct PeskaBench : testsupport::WirelessUnitsBench
    {
        explicit PeskaBench (FirmwareVersion firmware = { 1, 2, 0 })
            : rx (plug ({ 70, "PRX1", firmware })), tx (plug ({ 68, "PTX1", firmware }))
        {
        }

        /** The receiver's pairing states and microphone as the unit reports them. */
        void setUnit (std::uint8_t first, std::uint8_t second, std::uint8_t microphone)
        {
            rx->setRegister (24, { first });
            rx->setRegister (25, { second });
            rx->setRegister (18, { microphone });
        }

        std::unique_ptr<WPeskaRx> receiver (bool fixedOutput = false) { return bind<WPeskaRx> (*rx, fixedOutput); }

        std::unique_ptr<peers::SimulatedWireless> rx, tx;
    };
}

TEST (WPeskaModels, SplitOutputNeedsTwoLiveSources)
{
    struct Case
    {
        std::uint8_t first, second, microphone;
        bool split;
    };

    const Case cases[] = {
        { 2, 0, 1, true },
        { 0, 2, 1, true },
        { 2, 0, 0, false },
        { 0, 2, 0, false },
        { 2, 2, 0, true },
        { 2, 2, 1, true },
        { 0, 0, 1, false },
        { 0, 0, 0, false },
        { 1, 2, 1, true },
        { 1, 1, 1, false },
        // Any microphone value but 1 counts as off.
        { 2, 0, 3, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("%d %d %d", c.first, c.second, c.microphone));
        PeskaBench b;
        b.setUnit (c.first, c.second, c.microphone);
        auto model = b.receiver();
        ASSERT_TRUE (b.settled);
        EXPECT_EQ (model->splitAvailable.get(), c.split);
        EXPECT_EQ (WPeskaRx::isSplitAvailable ((Types::PairingState) c.first, (Types::PairingState) c.second, c.microphone), c.split);
    }
}

TEST (WPeskaModels, LosingSplitFallsBackToMergedAndWritesItOnlyAfterAUsersChange)
{
    PeskaBench b;
    b.setUnit (2, 0, 1);
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    ASSERT_TRUE (model->splitAvailable.get());
    ASSERT_EQ (model->receiverMic.get(), 1);
    ASSERT_EQ (model->outputSetting.get(), 0);
    b.rx->clearPackets();

    // The user switches the receiver's microphone off: one source is left.
    model->receiverMic.set (0);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_FALSE (model->splitAvailable.get());
    EXPECT_EQ (model->outputSetting.get(), 1);
    EXPECT_EQ (peskaWritesOf (*b.rx, { 6, 18, 20 }), (std::vector<PeskaBytes> { { 18, 0, 0 }, { 6, 0, 1 }, { 20, 0, 0 } }));

    // A transmitter that the unit reports unpaired: the merged output only in the property.
    PeskaBench polled;
    polled.setUnit (2, 2, 0);
    auto other = polled.receiver();
    ASSERT_TRUE (polled.settled);
    ASSERT_TRUE (other->splitAvailable.get());
    polled.rx->clearPackets();
    polled.rx->setRegister (25, { 0 });
    ASSERT_TRUE (other->poll (true));
    EXPECT_FALSE (other->splitAvailable.get());
    EXPECT_EQ (other->outputSetting.get(), 1);
    ASSERT_TRUE (WirelessTestBench::settle ({ other.get() }));
    EXPECT_TRUE (peskaWritesOf (*polled.rx, { 6, 18, 20 }).empty());
}

TEST (WPeskaModels, UnbindingLeavesSplitAvailableWithNoWatch)
{
    PeskaBench b;
    b.setUnit (0, 0, 0);
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    ASSERT_FALSE (model->splitAvailable.get());
    EXPECT_EQ (model->countSourceWatches(), 4);

    model->deviceId.set (-1);
    EXPECT_TRUE (model->splitAvailable.get());
    EXPECT_EQ (model->countSourceWatches(), 0);

    // Bound again, the watches are remade and the rule waits for the first read.
    model->deviceId.set (WirelessTestBench::idOf (*b.rx));
    EXPECT_EQ (model->countSourceWatches(), 4);
    EXPECT_TRUE (model->splitAvailable.get());
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_FALSE (model->splitAvailable.get());
}

TEST (WPeskaModels, AFixedOutputReceiverHoldsItsMicrophoneOffWhileTheModelExists)
{
    for (std::uint8_t microphone : { 1, 0 })
    {
        SCOPED_TRACE ((int) microphone);
        PeskaBench b;
        b.setUnit (2, 2, microphone);
        auto model = b.receiver (true);
        ASSERT_TRUE (b.settled);

        const auto switchedOff = microphone != 0 ? std::vector<PeskaBytes> { { 18, 0, 0 } } : std::vector<PeskaBytes> {};
        EXPECT_EQ (peskaWritesOf (*b.rx, { 18 }), switchedOff);
        EXPECT_EQ (model->isMicForcedOff(), microphone != 0);
        // The property keeps its own value.
        EXPECT_EQ (model->receiverMic.get(), 0);

        b.rx->clearPackets();
        model.reset();
        const auto switchedOn = microphone != 0 ? std::vector<PeskaBytes> { { 18, 0, 1 } } : std::vector<PeskaBytes> {};
        EXPECT_EQ (peskaWritesOf (*b.rx, { 18 }), switchedOn);
    }

    // Gone from the bus: nothing to switch on.
    PeskaBench b;
    b.setUnit (2, 2, 1);
    auto model = b.receiver (true);
    ASSERT_TRUE (b.settled);
    b.rx->unplug();
    b.devices.scanDevices();
    b.rx->clearPackets();
    model.reset();
    EXPECT_TRUE (b.rx->getPackets().empty());
}

TEST (WPeskaModels, FirmwareBelowOneOneOneTalksInShortPackets)
{
    struct Case
    {
        FirmwareVersion firmware;
        int length;
    };

    for (auto c : { Case { { 1, 1, 0 }, 27 }, Case { { 1, 1, 1 }, 36 }, Case { { 1, 2, 0 }, 36 }, Case { { 0, 9, 9 }, 27 } })
    {
        SCOPED_TRACE (c.firmware.toString());
        PeskaBench b (c.firmware);
        auto receiver = b.receiver();
        ASSERT_TRUE (b.settled);
        WPeskaTx transmitter (b.devices);
        transmitter.deviceId.set (WirelessTestBench::idOf (*b.tx));
        ASSERT_TRUE (WirelessTestBench::settle ({ &transmitter }));

        EXPECT_EQ (receiver->getPacketLength(), c.length);
        EXPECT_EQ (transmitter.getPacketLength(), c.length);
        EXPECT_EQ (receiver->isFirmwareOutdated (c.firmware), c.length == 27);

        for (auto* unit : { b.rx.get(), b.tx.get() })
            for (auto& p : unit->getPackets())
            {
                if (p.reportId == WirelessProtocol::parameterReport)
                {
                    EXPECT_EQ ((int) p.bytes.size(), c.length);
                }
            }
    }
}

TEST (WPeskaModels, SettingsAreReadWithoutWritingThemBack)
{
    PeskaBench b;
    b.setUnit (2, 0, 1);
    b.rx->setRegister (17, { Types::ledsMid });
    b.rx->setRegister (21, { 7, 5 });
    b.tx->setRegister (12, { 1 });
    b.tx->setRegister (21, { 0, 3 });
    auto receiver = b.receiver();
    ASSERT_TRUE (b.settled);
    WPeskaTx transmitter (b.devices);
    transmitter.deviceId.set (WirelessTestBench::idOf (*b.tx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &transmitter }));

    EXPECT_EQ (receiver->brightness.get(), Types::ledsMid);
    EXPECT_EQ ((int) receiver->WirelessGainAssist::mode.get(), 7);
    EXPECT_EQ (receiver->firstPairing.get(), Types::paired);
    EXPECT_EQ (receiver->name.get(), "PESKA RX");
    EXPECT_EQ ((int) transmitter.brightness.get(), 1);
    EXPECT_EQ ((int) transmitter.WirelessGainAssist::mode.get(), 0);
    EXPECT_EQ (transmitter.name.get(), "PESKA TX");

    // Only the refresh requests of the receiver's empty transmitter slots went out.
    EXPECT_TRUE (peskaWritesOf (*b.rx, { 6, 12, 17, 18, 20, 21, 24, 25 }).empty());
    EXPECT_EQ (b.tx->countParameterWrites(), 0);

    // The user's changes go out on the unit's own commands.
    b.rx->clearPackets();
    receiver->brightness.set (Types::ledsBright);
    receiver->receiverMic.set (0);
    ASSERT_TRUE (WirelessTestBench::settle ({ receiver.get() }));
    EXPECT_EQ (peskaWritesOf (*b.rx, { 12, 17, 18 }), (std::vector<PeskaBytes> { { 17, 0, Types::ledsBright }, { 18, 0, 0 } }));
}

TEST (WPeskaModels, ModelsSurvivePluggingUnpluggingMidPollAndDestruction)
{
    PeskaBench b;
    WirelessTestBench::churnModels (
        b.devices, *b.tx, *b.rx,
        [&] (int round, bool receiver) -> std::unique_ptr<WirelessDevice> {
            if (receiver)
                return std::make_unique<WPeskaRx> (b.devices, (round % 4) == 1);

            return std::make_unique<WPeskaTx> (b.devices);
        },
        70);

    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.tx)), 0);
    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.rx)), 0);
}
