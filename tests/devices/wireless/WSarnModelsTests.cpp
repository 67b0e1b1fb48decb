#include "devices/wireless/WSarn.h"
#include "devices/wireless/WirelessTestBench.h"

#include <gtest/gtest.h>

using testsupport::runMessageLoopUntil;
using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    using SarnBytes = std::vector<std::uint8_t>;

    /** The parameter writes a unit received, each as its first n bytes. */
    std::vector<SarnBytes> sarnWritesOf (const peers::SimulatedWireless& peer, size_t n = 3)
    {
        std::vector<SarnBytes> found;

        for (auto& p : peer.getPackets())
            if (p.isParameterWrite())
                found.push_back ({ p.bytes.begin(), p.bytes.begin() + (long) std::min (n, p.bytes.size()) });

        return found;
    }

    /** The registry on a simulated bus with a SARN receiver (88) and transmitter (86). */
    struct SarnBench
    {
        SarnBench()
        {
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 88, "SRX1" });
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 86, "STX1" });
            devices.scanDevices();
        }

        /** A receiver bound to the simulated one, its first read stored. */
        std::unique_ptr<WSarnRx> receiver (bool timecodeOptional = false)
        {
            auto model = std::make_unique<WSarnRx> (devices, timecodeOptional);
            model->deviceId.set (WirelessTestBench::idOf (*rx));
            settled = WirelessTestBench::settle ({ model.get() });
            return model;
        }

        std::unique_ptr<WSarnTx> transmitter()
        {
            auto model = std::make_unique<WSarnTx> (devices);
            model->deviceId.set (WirelessTestBench::idOf (*tx));
            settled = WirelessTestBench::settle ({ model.get() });
            return model;
        }

        WirelessTestBench::AdmitAll admitAll;
        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::unique_ptr<peers::SimulatedWireless> rx, tx;
        bool settled = false;
    };
}

TEST (WSarnModels, TimecodeSettingsGoOutAndAreReadAsFiveBytes)
{
    SarnBench b;
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    b.rx->clearPackets();

    EXPECT_TRUE (model->sendTimecode (Types::Fps29_97DropFrame, true, 48000));
    EXPECT_EQ (sarnWritesOf (*b.rx, 7), (std::vector<SarnBytes> { { 40, 0, 0x8C, 0x80, 0xBB, 0x00, 0x00 } }));

    // A rate outside the enum sends nothing; its code is that of 30 frames.
    b.rx->clearPackets();
    EXPECT_FALSE (model->sendTimecode ((Types::FrameRate) 6, false, 0));
    EXPECT_TRUE (sarnWritesOf (*b.rx).empty());
    EXPECT_EQ (WSarnRx::frameRateCode ((Types::FrameRate) 6), 6);

    b.rx->setRegister (40, { 0x0E, 0x80, 0xBB, 0x00, 0x00 });
    auto rate = Types::Fps24;
    bool realTime = true;
    juce::uint32 value = 0;
    ASSERT_TRUE (model->readTimecode (rate, realTime, value));
    EXPECT_EQ (rate, Types::Fps29_97);
    EXPECT_FALSE (realTime);
    EXPECT_EQ (value, 48000u);

    // An unknown code leaves the rate; an unanswered read changes nothing.
    b.rx->setRegister (40, { 0x81, 1, 0, 0, 0 });
    ASSERT_TRUE (model->readTimecode (rate, realTime, value));
    EXPECT_EQ (rate, Types::Fps29_97);
    EXPECT_TRUE (realTime);
    b.rx->setRefused ({ 40 });
    EXPECT_FALSE (model->readTimecode (rate, realTime, value));
    EXPECT_EQ (value, 1u);
}

TEST (WSarnModels, TimecodeTextCountsFramesAtEachRate)
{
    struct Case
    {
        Types::FrameRate rate;
        juce::uint32 samples;
        const char* text;
    };

    const Case cases[] = {
        { Types::Fps29_97DropFrame, 0, "00:00:00;00" },
        { Types::Fps29_97DropFrame, 2'882'879, "00:00:59;29" },
        // Frame 1800: the first frame numbers of a minute are skipped.
        { Types::Fps29_97DropFrame, 2'882'880, "00:01:00;02" },
        { Types::Fps29_97DropFrame, 28'800'000, "00:10:00;00" },
        { Types::Fps30, 172'800'000, "01:00:00:00" },
        { Types::Fps25, 48'000, "00:00:01:00" },
        { Types::Fps23_98, 48'000, "00:00:00:23" },
    };

    for (auto& c : cases)
        EXPECT_EQ (WSarnRx::timecodeText (c.rate, c.samples), c.text) << c.samples;
}

TEST (WSarnModels, ReceiverSettingsReadStoresWhatTheUnitHoldsWithoutWritingBack)
{
    SarnBench b;
    b.rx->setRegister (10, { 1 });
    b.rx->setRegister (36, { 1 });
    b.rx->setRegister (37, { 2 });
    b.rx->setRegister (39, { 0x82 });
    b.rx->setRegister (40, { 0x0E, 0x80, 0xBB, 0x00, 0x00 });
    b.rx->setRegister (6, { 4 });
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);

    EXPECT_EQ (model->buttonMode.get(), Types::buttonMarker);
    EXPECT_TRUE (model->plugInDetect.get());
    EXPECT_EQ ((int) model->highPassFilter.get(), 2);
    EXPECT_TRUE (model->timecodeEnabled.get());
    EXPECT_EQ (model->timecodeByte.get(), 0x82);
    EXPECT_EQ (model->frameRate.get(), Types::Fps29_97);
    EXPECT_EQ (model->timecodeValue.get(), 48000u);
    EXPECT_EQ (model->routing.get(), Types::Timecode2);
    EXPECT_FALSE (model->settingsReadPending.load());
    EXPECT_EQ (model->name.get(), "SARN RX");

    // Only the refresh requests of the two empty transmitter slots went out.
    for (auto& w : sarnWritesOf (*b.rx))
        EXPECT_TRUE (w[0] == 26 || w[0] == 27) << (int) w[0];
}

TEST (WSarnModels, ReceiverButtonModeRecordBeatsMarkerAndMuteGoesOutAsNone)
{
    struct Read
    {
        std::uint8_t marker, record;
        Types::ButtonModeType mode;
    };

    for (auto r : { Read { 1, 1, Types::buttonRecord }, Read { 0, 1, Types::buttonRecord }, Read { 1, 0, Types::buttonMarker }, Read { 0, 0, Types::buttonNone } })
    {
        SarnBench b;
        b.rx->setRegister (10, { r.marker });
        b.rx->setRegister (19, { r.record });
        auto model = b.receiver();
        ASSERT_TRUE (b.settled);
        EXPECT_EQ (model->buttonMode.get(), r.mode) << (int) r.marker << (int) r.record;
    }

    struct Write
    {
        Types::ButtonModeType mode;
        std::vector<SarnBytes> writes;
    };

    SarnBench b;
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);

    for (auto& w : { Write { Types::buttonMarker, { { 10, 0, 1 }, { 19, 0, 0 } } }, Write { Types::buttonRecord, { { 10, 0, 0 }, { 19, 0, 1 } } },
                     Write { Types::buttonMute, { { 10, 0, 0 }, { 19, 0, 0 } } } })
    {
        b.rx->clearPackets();
        model->buttonMode.set (w.mode);
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
        EXPECT_EQ (sarnWritesOf (*b.rx), w.writes) << (int) w.mode;
    }
}

TEST (WSarnModels, AFailedReadOfTheReceiversOwnSettingsStoresNoneOfThem)
{
    for (std::uint8_t refused : { 10, 19, 36, 37 })
    {
        SCOPED_TRACE ((int) refused);
        SarnBench b;
        b.rx->setRegister (10, { 1 });
        b.rx->setRegister (36, { 1 });
        b.rx->setRegister (37, { 3 });
        b.rx->setRegister (39, { 0x81 });
        b.rx->setRegister (6, { 1 });
        b.rx->setRefused ({ refused });
        auto model = b.receiver();
        ASSERT_TRUE (b.settled);

        EXPECT_EQ (model->buttonMode.get(), Types::buttonNone);
        EXPECT_FALSE (model->plugInDetect.get());
        EXPECT_EQ ((int) model->highPassFilter.get(), 0);
        EXPECT_FALSE (model->timecodeEnabled.get());
        EXPECT_EQ (model->timecodeByte.get(), 0);
        // The routing was derived before those reads, and the read stays pending.
        EXPECT_EQ (model->routing.get(), Types::Merged);
        EXPECT_TRUE (model->settingsReadPending.load());
    }
}

TEST (WSarnModels, AReceiverWithoutTimecodeStillGetsItsOtherSettings)
{
    for (bool optional : { true, false })
    {
        SCOPED_TRACE (optional);
        SarnBench b;
        b.rx->setRegister (19, { 1 });
        b.rx->setRegister (36, { 1 });
        b.rx->setRegister (37, { 1 });
        b.rx->setRefused ({ 39, 40 });
        auto model = b.receiver (optional);
        ASSERT_TRUE (b.settled);

        EXPECT_EQ (model->buttonMode.get(), optional ? Types::buttonRecord : Types::buttonNone);
        EXPECT_EQ (model->plugInDetect.get(), optional);
        EXPECT_EQ ((int) model->highPassFilter.get(), optional ? 1 : 0);
        EXPECT_FALSE (model->timecodeEnabled.get());
        EXPECT_EQ (model->frameRate.get(), Types::Fps23_98);
        EXPECT_EQ (model->settingsReadPending.load(), ! optional);
    }
}

TEST (WSarnModels, SwitchingTimecodeOffClearsTheByteAndLeavesATimecodeRouting)
{
    SarnBench b;
    b.rx->setRegister (39, { 0x82 });
    b.rx->setRegister (6, { 4 });
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);
    ASSERT_EQ (model->routing.get(), Types::Timecode2);
    b.rx->clearPackets();

    model->timecodeEnabled.set (false);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (sarnWritesOf (*b.rx), (std::vector<SarnBytes> { { 39, 0, 0 }, { 6, 0, 1 }, { 20, 0, 0 } }));
    EXPECT_EQ (model->routing.get(), Types::Merged);
    EXPECT_EQ (model->timecodeByte.get(), 0);

    // On again: the settings (30 frames, as read) and the byte the unit holds, with bit 7.
    b.rx->clearPackets();
    model->timecodeEnabled.set (true);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (sarnWritesOf (*b.rx, 3), (std::vector<SarnBytes> { { 40, 0, 6 }, { 39, 0, 0x80 } }));

    // While a settings read is pending the read brings the settings: only the byte goes out.
    model->timecodeEnabled.set (false);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    b.rx->clearPackets();
    model->settingsReadPending = true;
    model->timecodeEnabled.set (true);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (sarnWritesOf (*b.rx), (std::vector<SarnBytes> { { 39, 0, 0x80 } }));

    // An unanswered byte read writes nothing, yet switching off still leaves a timecode routing.
    model->routing.set (Types::Timecode1);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    b.rx->setRefused ({ 39 });
    b.rx->clearPackets();
    model->timecodeEnabled.set (false);
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (sarnWritesOf (*b.rx), (std::vector<SarnBytes> { { 6, 0, 1 }, { 20, 0, 0 } }));
    EXPECT_EQ (model->routing.get(), Types::Merged);
}

TEST (WSarnModels, AFailedSafetyChannelPollEndsTheTick)
{
    SarnBench b;
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);

    b.rx->setRefused ({ 7 });
    b.rx->clearPackets();
    EXPECT_FALSE (model->poll (true));

    for (std::uint8_t c : { 24, 25, 4, 21, 32 })
        EXPECT_EQ (b.rx->countReads (c), 0) << (int) c;

    b.rx->setRefused ({});
    b.rx->clearPackets();
    EXPECT_TRUE (model->poll (true));

    for (std::uint8_t c : { 24, 25, 4, 21, 32 })
        EXPECT_EQ (b.rx->countReads (c), 1) << (int) c;
}

TEST (WSarnModels, WhileInItsChargeCaseTheReceiverShowsNoTransmitter)
{
    SarnBench b;
    b.rx->setTransmitter (0, peers::SimulatedWireless::transmitterInContact (86, 4242, { 2, 5, 3 }));
    b.rx->setChargeCase (true, 0x00C0FFEE);
    auto model = b.receiver();
    ASSERT_TRUE (b.settled);

    EXPECT_TRUE (model->present.get());
    EXPECT_EQ (model->serial.get(), "00C0FFEE");
    EXPECT_TRUE (model->blockTransmitters.get());
    juce::Thread::sleep (1100);   // past the distrust of a status close to a failed read
    model->poll (true);
    testsupport::drainMessageLoop();
    EXPECT_FALSE (model->firstTransmitter->connected.get());

    // Out of the case: the transmitter shows.
    b.rx->setChargeCase (false, 0);
    model->poll (true);
    testsupport::drainMessageLoop();
    EXPECT_FALSE (model->present.get());
    EXPECT_TRUE (model->serial.get().isEmpty());
    model->poll (true);
    testsupport::drainMessageLoop();
    EXPECT_TRUE (model->firstTransmitter->connected.get());
}

TEST (WSarnModels, TransmitterButtonModeMarkerBeatsMuteAndRecordGoesOutAsNone)
{
    struct Read
    {
        std::uint8_t marker, muteLock, timeout;
        Types::ButtonModeType mode;
        bool timeoutOn;
    };

    for (auto r : { Read { 1, 0, 1, Types::buttonMarker, true }, Read { 0, 0, 0, Types::buttonMute, false },
                    Read { 0, 1, 2, Types::buttonNone, false } })
    {
        SarnBench b;
        b.tx->setRegister (10, { r.marker });
        b.tx->setRegister (4, { r.muteLock });
        b.tx->setRegister (35, { r.timeout });
        b.tx->setRegister (37, { 2 });
        auto model = b.transmitter();
        ASSERT_TRUE (b.settled);
        EXPECT_EQ (model->buttonMode.get(), r.mode) << (int) r.marker << (int) r.muteLock;
        EXPECT_EQ (model->timeoutEnabled.get(), r.timeoutOn) << (int) r.timeout;
        EXPECT_EQ ((int) model->highPassFilter.get(), 2);
        EXPECT_EQ (model->name.get(), "SARN TX");

        // Read values are not written back.
        for (auto& w : sarnWritesOf (*b.tx))
            EXPECT_FALSE (w[0] == 10 || w[0] == 4 || w[0] == 35 || w[0] == 37) << (int) w[0];
    }

    SarnBench b;
    b.tx->setRegister (4, { 1 });
    auto model = b.transmitter();
    ASSERT_TRUE (b.settled);

    struct Write
    {
        const char* what;
        std::function<void()> change;
        std::vector<SarnBytes> writes;
    };

    const Write writes[] = {
        { "mute", [&] { model->buttonMode.set (Types::buttonMute); }, { { 10, 0, 0 }, { 4, 0, 0 } } },
        { "marker", [&] { model->buttonMode.set (Types::buttonMarker); }, { { 10, 0, 1 }, { 4, 0, 1 } } },
        { "record", [&] { model->buttonMode.set (Types::buttonRecord); }, { { 10, 0, 0 }, { 4, 0, 1 } } },
        { "high-pass", [&] { model->highPassFilter.set ((HighPassFiltrable) 3); }, { { 37, 0, 3 } } },
        { "time-out", [&] { model->timeoutEnabled.set (true); }, { { 35, 0, 1 } } },
    };

    for (auto& w : writes)
    {
        b.tx->clearPackets();
        w.change();
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
        EXPECT_EQ (sarnWritesOf (*b.tx), w.writes) << w.what;
    }

    // Record cannot be held: the next read finds none.
    auto again = b.transmitter();
    ASSERT_TRUE (b.settled);
    EXPECT_EQ (again->buttonMode.get(), Types::buttonNone);
}

TEST (WSarnModels, AFailedReadOfTheTransmittersOwnSettingsStoresNoneOfThem)
{
    for (std::uint8_t refused : { 10, 4, 37, 35 })
    {
        SCOPED_TRACE ((int) refused);
        SarnBench b;
        b.tx->setRegister (10, { 1 });
        b.tx->setRegister (4, { 1 });
        b.tx->setRegister (37, { 2 });
        b.tx->setRegister (35, { 1 });
        b.tx->setRegister (12, { Types::ledsMid });
        b.tx->setRefused ({ refused });
        auto model = b.transmitter();
        ASSERT_TRUE (b.settled);

        EXPECT_EQ (model->buttonMode.get(), Types::buttonNone);
        EXPECT_EQ ((int) model->highPassFilter.get(), 0);
        EXPECT_FALSE (model->timeoutEnabled.get());
        // What the features read before them stands.
        EXPECT_EQ (model->brightness.get(), Types::ledsMid);
    }
}

TEST (WSarnModels, TransmitterPollReadsBatteryClockChargeCaseAndGainAssist)
{
    SarnBench b;
    auto model = b.transmitter();
    ASSERT_TRUE (b.settled);

    b.tx->setBattery (33);
    b.tx->setChargeCase (true, 0x12AB);
    b.tx->setRegister (21, { 12, 10 });
    EXPECT_TRUE (model->poll (true));
    testsupport::drainMessageLoop();
    EXPECT_EQ (model->batteryLevel.get(), 33);
    EXPECT_TRUE (model->present.get());
    EXPECT_EQ (model->serial.get(), "000012AB");
    EXPECT_EQ ((int) model->WirelessGainAssist::mode.get(), 12);

    // A failed charge-case read skips the gain assist.
    b.tx->setRefused ({ 32 });
    b.tx->clearPackets();
    EXPECT_FALSE (model->poll (true));
    EXPECT_EQ (b.tx->countReads (21), 0);
}

TEST (WSarnModels, ModelsSurvivePluggingUnpluggingMidPollAndDestruction)
{
    SarnBench b;
    WirelessTestBench::churnModels (
        b.devices, *b.tx, *b.rx,
        [&] (int round, bool receiver) -> std::unique_ptr<WirelessDevice> {
            if (receiver)
                return std::make_unique<WSarnRx> (b.devices, (round % 4) == 1);

            return std::make_unique<WSarnTx> (b.devices);
        },
        88);

    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.tx)), 0);
    EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*b.rx)), 0);
}
