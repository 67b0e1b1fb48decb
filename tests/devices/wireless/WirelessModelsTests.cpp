#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WirelessTestBench.h"

#include <gtest/gtest.h>

using testsupport::runMessageLoopUntil;
using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    std::vector<std::uint8_t> head (const peers::SimulatedWireless::Packet& p, size_t n)
    {
        return { p.bytes.begin(), p.bytes.begin() + (long) std::min (n, p.bytes.size()) };
    }

    using Bytes = std::vector<std::uint8_t>;

    /** The parameter writes the device received, each as its first n bytes. */
    std::vector<Bytes> writesOf (const peers::SimulatedWireless& peer, size_t n = 3)
    {
        std::vector<Bytes> found;

        for (auto& p : peer.getPackets())
            if (p.isParameterWrite())
                found.push_back (head (p, n));

        return found;
    }
}

TEST (WirelessModels, TransmitterReadsItsSettingsOnceWhenBoundWithoutWritingThemBack)
{
    WirelessTestBench b;
    b.tx->setName ("Mic 7");
    b.tx->setBattery (55);
    b.tx->setRegister (6, { 1 });   // uncompressed
    b.tx->setRfid (0xABCD1234);
    b.tx->setRegister (13, { 1 });   // always on
    b.tx->setRegister (5, { 1 });    // enabled
    b.tx->setRegister (15, { 0 });
    b.tx->setRegister (10, { 1 });   // marker
    b.tx->setRegister (4, { 1 });
    b.tx->setRegister (14, { 3 });
    b.tx->setRegister (12, { 254 });

    WLumo2Tx model (b.devices);
    model.deviceId.set (b.idOf (*b.tx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));

    EXPECT_EQ (model.name.get(), "Mic 7");
    EXPECT_EQ (model.batteryLevel.get(), 55);
    EXPECT_EQ (model.recordingFormat.get(), 1);
    EXPECT_EQ (model.rfid.get(), 0xABCD1234u);
    EXPECT_EQ (model.WirelessRecMode::mode.get(), Types::recordingAlways);
    EXPECT_EQ (model.WirelessButtonMode::mode.get(), Types::buttonMarker);
    EXPECT_EQ (model.gain.get(), 3);
    EXPECT_EQ (model.brightness.get(), Types::ledsMid);
    EXPECT_EQ (model.getSerialNumber(), "TX1");

    // Reading the recording mode makes the button re-read and re-state itself; what goes out
    // is what the device already holds.
    for (auto& p : b.tx->getPackets())
    {
        if (p.isParameterWrite())
        {
            EXPECT_TRUE (p.bytes[0] == 10 || p.bytes[0] == 4) << (int) p.bytes[0];
        }
    }

    EXPECT_EQ (b.tx->getByte (10), 1);
    EXPECT_EQ (b.tx->getByte (4), 1);
    EXPECT_FALSE (model.isPolling());   // not active
}

TEST (WirelessModels, PacketLengthFollowsTheFirmware)
{
    struct Case
    {
        FirmwareVersion firmware;
        int length;
    };

    for (auto c : { Case { { 2, 3, 2 }, 27 }, Case { { 2, 3, 3 }, 36 }, Case { { 2, 10, 0 }, 36 } })
    {
        SCOPED_TRACE (c.firmware.toString());
        WirelessTestBench b (c.firmware);
        WLumo2Tx tx (b.devices);
        WLumo2Rx rx (b.devices, false);
        tx.deviceId.set (b.idOf (*b.tx));
        rx.deviceId.set (b.idOf (*b.rx));
        ASSERT_TRUE (WirelessTestBench::settle ({ &tx, &rx }));

        EXPECT_EQ (tx.getPacketLength(), c.length);
        EXPECT_EQ (rx.getPacketLength(), c.length);
        // The device's report has exactly this length: a wrong one is not even written.
        EXPECT_EQ (tx.name.get(), "LUMO II TX");
        EXPECT_EQ (rx.name.get(), "LUMO II RX");
        EXPECT_EQ (tx.isFirmwareOutdated (c.firmware), c.length == 27);
    }
}

TEST (WirelessModels, FeatureChangesSendTheirPackets)
{
    WirelessTestBench b;
    b.tx->setRegister (4, { 1 });   // the button locks mute: mode none
    b.rx->setRegister (4, { 1 });
    WLumo2Tx tx (b.devices);
    WLumo2Rx rx (b.devices, false);
    tx.deviceId.set (b.idOf (*b.tx));
    rx.deviceId.set (b.idOf (*b.rx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &tx, &rx }));
    ASSERT_EQ (tx.WirelessButtonMode::mode.get(), Types::buttonNone);
    b.tx->clearPackets();
    b.rx->clearPackets();

    struct Case
    {
        const char* what;
        peers::SimulatedWireless* peer;
        std::function<void()> change;
        std::vector<Bytes> writes;
        size_t bytes = 3;
    };

    const Case cases[] = {
        { "coarse gain in fine mode writes nothing", b.rx.get(), [&] {
             rx.gainMode.set (Types::OutputGainMode (1));
             WirelessTestBench::settle ({ &rx });
             b.rx->clearPackets();
             rx.coarseGain.set (Types::CoarseGain (2));
         },
          {},
          4 },
        { "fine gain in fine mode", b.rx.get(), [&] { rx.fineGain.set (Types::OutputFineGain (5)); }, { { 5, 0, 1, 5 } }, 4 },
        { "back to coarse mode: the coarse value of fine 5", b.rx.get(), [&] { rx.gainMode.set (Types::OutputGainMode (0)); }, { { 5, 0, 0, 1 } }, 4 },
        { "output merged goes with switch 0", b.rx.get(), [&] { rx.outputSetting.set (2); }, { { 6, 0, 2 }, { 20, 0, 0 } } },
        { "output 0 goes with switch 1", b.rx.get(), [&] { rx.outputSetting.set (0); }, { { 6, 0, 0 }, { 20, 0, 1 } } },
        { "safety channel", b.rx.get(), [&] { rx.channel.set (1); }, { { 7, 0, 1 } } },
        { "receiver button mute (variant 0): marker 0, lock 1", b.rx.get(), [&] { rx.WirelessButtonMode::mode.set (Types::buttonMute); }, { { 10, 0, 0 }, { 4, 0, 1 } } },
        { "transmitter button mute (variant 1): marker 0, lock 0", b.tx.get(), [&] { tx.WirelessButtonMode::mode.set (Types::buttonMute); }, { { 10, 0, 0 }, { 4, 0, 0 } } },
        { "LED mid", b.tx.get(), [&] { tx.brightness.set (Types::ledsMid); }, { { 12, 0, 254 } } },
        { "pad", b.tx.get(), [&] { tx.gain.set (1); }, { { 14, 0, 1 } } },
        { "recording manual: always 0, enable 0, manual 1", b.tx.get(), [&] { tx.WirelessRecMode::mode.set (Types::recordingManual); }, { { 13, 0, 0 }, { 5, 0, 0 }, { 15, 0, 1 }, { 10, 0, 0 }, { 4, 0, 1 } } },
        { "coded LED 254 on the second transmitter", b.rx.get(), [&] {
             rx.secondTransmitter->codedBrightness = true;
             rx.secondTransmitter->brightness.set (Types::ledsMid);
         },
          { { 61, 0, 2, 1 } },
          4 },
        { "gain assist 12 on the first transmitter", b.rx.get(), [&] { rx.firstTransmitter->WirelessGainAssist::mode.set (Types::GainAssistMode (12)); }, { { 22, 0, 12 } } },
        { "device clock", b.tx.get(), [&] { tx.deviceTime.set (0x01020304); }, { { 1, 0, 4, 3, 2, 1 } }, 6 },
        { "name too long: nothing", b.tx.get(), [&] { tx.name.set (juce::String::repeatedString ("n", 22)); }, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        b.tx->clearPackets();
        b.rx->clearPackets();
        c.change();
        ASSERT_TRUE (WirelessTestBench::settle ({ &tx, &rx }));
        EXPECT_EQ (writesOf (*c.peer, c.bytes), c.writes);
    }

    // The recording mode's change re-read the button: manual recording is the button's.
    EXPECT_EQ (tx.WirelessButtonMode::mode.get(), Types::buttonRecord);
    EXPECT_EQ (rx.firstTransmitter->WirelessGainAssist::level.get(), 10);
}

namespace
{
    /** A receiver with the pairing feature, as other lines build it. */
    struct PairingReceiver : public WirelessDevice, public WirelessPairing
    {
        explicit PairingReceiver (HidDevices& d) : WirelessDevice (d, 1), WirelessPairing (*this, suppressWrites) {}
        ~PairingReceiver() override { stopDeviceThreads(); }
    };
}

TEST (WirelessModels, PairedIsNeverSentButStillHoldsOffTheNextRead)
{
    WirelessTestBench b;
    PairingReceiver model (b.devices);
    model.deviceId.set (b.idOf (*b.rx));

    model.firstPairing.set (Types::pairing);
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    EXPECT_EQ (writesOf (*b.rx), (std::vector<Bytes> { { 24, 0, 1 } }));

    b.rx->clearPackets();
    model.secondPairing.set (Types::paired);
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    EXPECT_TRUE (writesOf (*b.rx).empty());
    EXPECT_TRUE (model.isDirty());

    // The device says 0: the first read after the change is dropped, the next one stored.
    EXPECT_TRUE (model.WirelessPairing::poll (true));
    EXPECT_EQ (model.secondPairing.get(), Types::paired);
    EXPECT_TRUE (model.WirelessPairing::poll (true));
    EXPECT_EQ (model.secondPairing.get(), Types::notPaired);
}

TEST (WirelessModels, APairingEndsFoundGivenUpByTheReceiverOrCancelledWhenItSearchesTooLong)
{
    struct Case
    {
        const char* name;
        /** A transmitter in pairing mode near the receiver. */
        bool offered;
        int receiverWindowMs, modelBoundMs;
        Types::PairingState end;
        /** The model cancelled the search itself: 0 went out after the 1. */
        bool cancelled;
    };

    const Case cases[] {
        { "found", true, 30000, 20000, Types::paired, false },
        { "the receiver gives up", false, 300, 20000, Types::notPaired, false },
        { "a receiver that never gives up", false, 1000000, 600, Types::notPaired, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        WirelessTestBench b;
        b.rx->setPairingWindow (c.receiverWindowMs);

        if (c.offered)
            b.rx->offerForPairing (peers::SimulatedWireless::transmitterInContact (86, 0x5a17, { 1, 3, 0 }), 200);

        PairingReceiver model (b.devices);
        model.pairingTimeoutMs = c.modelBoundMs;
        model.deviceId.set (b.idOf (*b.rx));

        model.firstPairing.set (Types::pairing);
        ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
        ASSERT_TRUE (b.rx->isPairing (0));

        // Polled as the model's timer polls it, until the search is over one way or another.
        EXPECT_TRUE (runMessageLoopUntil (
            [&] {
                model.WirelessPairing::poll (true);
                return model.firstPairing.get() != Types::pairing;
            },
            std::chrono::seconds (30)));
        ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
        EXPECT_TRUE (runMessageLoopUntil (
            [&] {
                model.WirelessPairing::poll (true);
                return model.firstPairing.get() == c.end;
            },
            std::chrono::seconds (30)));

        EXPECT_FALSE (b.rx->isPairing (0));
        EXPECT_EQ (b.rx->getTransmitter (0).productId, c.offered ? 86 : 0);
        EXPECT_EQ (writesOf (*b.rx), c.cancelled ? (std::vector<Bytes> { { 24, 0, 1 }, { 24, 0, 0 } }) : (std::vector<Bytes> { { 24, 0, 1 } }));
    }
}

TEST (WirelessModels, AReceiverThatRestartsHasStoppedSearching)
{
    WirelessTestBench b;
    PairingReceiver model (b.devices);
    model.deviceId.set (b.idOf (*b.rx));
    model.secondPairing.set (Types::pairing);
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    ASSERT_TRUE (b.rx->isPairing (1));

    // Back on the bus, the slot answers what it holds: nothing was found, nothing is paired.
    b.rx->replug();
    EXPECT_FALSE (b.rx->isPairing (1));
    EXPECT_EQ (b.rx->getByte (25), Types::notPaired);
}

TEST (WirelessModels, PollsFollowTheDeviceAndNeverWriteBack)
{
    WirelessTestBench b;
    WLumo2Rx model (b.devices, false);
    model.deviceId.set (b.idOf (*b.rx));
    model.active.set (true);
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    EXPECT_TRUE (model.isPolling());

    int levelChanges = 0;
    model.level.changed.connect ([&] (juce::uint8) { ++levelChanges; });

    b.rx->setBattery (40);
    b.rx->setClock (1'800'000'000u);
    b.rx->setRegister (4, { 9 });   // the back light, changed on the device

    EXPECT_TRUE (runMessageLoopUntil ([&] { return model.batteryLevel.get() == 40 && model.level.get() == 9; }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return model.deviceTime.get() >= 1'800'000'000u; }));
    WirelessTestBench::letPollsRun();

    EXPECT_EQ (levelChanges, 1);
    // Since the binding, nothing but the one refresh request for each empty transmitter slot.
    EXPECT_EQ (b.rx->countParameterWrites(), 2);
    EXPECT_EQ (b.rx->countWrites (26), 1);
    EXPECT_EQ (b.rx->countWrites (27), 1);

    // The clock keeps running on the device, and the model follows.
    const auto before = model.deviceTime.get();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return model.deviceTime.get() > before; }, std::chrono::milliseconds (30000)));
}

TEST (WirelessModels, AFailedWriteKeepsTheUsersValueUntilTheDeviceIsReadAgain)
{
    WirelessTestBench b;
    WLumo2Rx model (b.devices, false);
    model.deviceId.set (b.idOf (*b.rx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    b.rx->setRefused ({ 4 });

    model.level.set (3);   // refused: the device keeps 0
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
    EXPECT_EQ (b.rx->countWrites (4), 1);

    b.rx->setRefused ({});
    EXPECT_TRUE (model.WirelessBackLight::poll (true));
    EXPECT_EQ (model.level.get(), 3);   // dropped once
    EXPECT_TRUE (model.WirelessBackLight::poll (true));
    EXPECT_EQ (model.level.get(), 0);   // then the device's value
    EXPECT_EQ (b.rx->countWrites (4), 1);
}

TEST (WirelessModels, ReceiverAsksForAnAbsentTransmitterOncePerAbsence)
{
    WirelessTestBench b;
    WLumo2Rx model (b.devices, true);   // fixed output: no command 6, switch held at 1
    model.deviceId.set (b.idOf (*b.rx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &model }));

    // The first read finds both transmitter slots empty and asks for each once; then the
    // switch is held.
    EXPECT_EQ (writesOf (*b.rx), (std::vector<Bytes> { { 26, 0, 0 }, { 27, 0, 0 }, { 20, 0, 1 } }));
    EXPECT_EQ (b.rx->countReads (6), 0);

    auto pollTwice = [&] {
        b.rx->clearPackets();
        model.poll (true);
        model.poll (true);
        testsupport::drainMessageLoop();
    };

    juce::Thread::sleep (1200);   // a status that follows a failed read closely is not trusted
    pollTwice();
    EXPECT_TRUE (writesOf (*b.rx).empty());   // once per absence

    // A transmitter appears.
    WirelessProtocol::TransmitterStatus linked;
    linked.serial = 4242;
    linked.firmwareWord = 0x0253;
    linked.productId = 45;
    linked.batteryLevel = 61;
    linked.ledBrightness = 254;
    b.rx->setTransmitter (0, linked);
    b.rx->setRegister (15, { 'T', 'x', 'A' });
    pollTwice();
    EXPECT_TRUE (model.firstTransmitter->connected.get());
    EXPECT_EQ (model.firstTransmitter->serialText.get(), "4242");
    EXPECT_EQ (model.firstTransmitter->batteryLevel.get(), 61);
    EXPECT_EQ (model.firstTransmitter->brightness.get(), Types::ledsMid);
    EXPECT_EQ (model.firstTransmitter->firmwareVersion.get(), (FirmwareVersion { 2, 5, 3 }));
    EXPECT_EQ (model.firstTransmitter->name.get(), "TxA");
    EXPECT_EQ (b.rx->countWrites (26), 0);
    // Its clock follows the receiver's, without a write.
    EXPECT_NE (model.deviceTime.get(), 0u);
    EXPECT_EQ (model.firstTransmitter->deviceTime.get(), model.deviceTime.get());
    EXPECT_EQ (b.rx->countWrites (13), 0);

    // It goes: asked for again, then no more.
    b.rx->setTransmitter (0, {});
    pollTwice();
    EXPECT_FALSE (model.firstTransmitter->connected.get());
    EXPECT_GE (b.rx->countWrites (26), 1);
    pollTwice();
    EXPECT_EQ (b.rx->countWrites (26), 0);
}

TEST (WirelessModels, FixedOutputReceiverReleasesItsSwitchWhenDestroyedWhileThere)
{
    WirelessTestBench b;
    {
        WLumo2Rx model (b.devices, true);
        model.deviceId.set (b.idOf (*b.rx));
        ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
        b.rx->clearPackets();
    }
    EXPECT_EQ (writesOf (*b.rx), (std::vector<Bytes> { { 20, 0, 0 } }));
}

TEST (WirelessModels, ATransmitterWithItsModeFlagSetIsToldToClearItHalfASecondLater)
{
    WirelessTestBench b;
    b.tx->setModeFlag (true);
    {
        WLumo2Tx model (b.devices);
        model.deviceId.set (b.idOf (*b.tx));
        ASSERT_TRUE (WirelessTestBench::settle ({ &model }));
        EXPECT_TRUE (model.deviceModeFlag.get());
        EXPECT_EQ (b.tx->countLetters ('Y') + b.tx->countLetters ('N'), 0);   // read, not written back
    }

    // The model is gone; the command still goes out.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return b.tx->countLetters ('N') == 1; }, std::chrono::milliseconds (30000)));
    EXPECT_FALSE (b.tx->getModeFlag());
}

TEST (WirelessModels, ModelsSurvivePluggingUnpluggingMidPollAndDestruction)
{
    WirelessTestBench b;
    WirelessTestBench::churnModels (
        b.devices, *b.tx, *b.rx,
        [&] (int, bool receiver) -> std::unique_ptr<WirelessDevice> {
            if (receiver)
                return std::make_unique<WLumo2Rx> (b.devices, false);

            return std::make_unique<WLumo2Tx> (b.devices);
        },
        52);

    EXPECT_EQ (b.devices.getOpenCount (b.idOf (*b.tx)), 0);
    EXPECT_EQ (b.devices.getOpenCount (b.idOf (*b.rx)), 0);
}
