#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WirelessTestBench.h"

#include <gtest/gtest.h>

using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    using QuilletBytes = std::vector<std::uint8_t>;

    std::vector<QuilletBytes> quilletWritesOf (const peers::SimulatedWireless& peer, size_t n = 3)
    {
        std::vector<QuilletBytes> found;

        for (auto& p : peer.getPackets())
            if (p.isParameterWrite())
                found.push_back ({ p.bytes.begin(), p.bytes.begin() + (long) n });

        return found;
    }

    /** A Quillet (99), and the Vantorel II receiver (112) and transmitter (110), on the
        simulated bus. */
    struct QuilletBench : testsupport::WirelessUnitsBench
    {
        QuilletBench() : mic (plug ({ 99, "Q1" })), rx (plug ({ 112, "VRX1" })), tx (plug ({ 110, "VTX1" })) {}

        std::unique_ptr<Quillet> quillet() { return bind<Quillet> (*mic); }

        std::unique_ptr<peers::SimulatedWireless> mic, rx, tx;
    };
}

TEST (QuilletModel, SettingsAreReadAndNothingIsWrittenWhileTheyAre)
{
    QuilletBench b;
    b.mic->setRegister (10, { 1 });
    b.mic->setRegister (37, { 2 });
    b.mic->setRegister (35, { 1 });
    b.mic->setRegister (4, { 1 });
    b.mic->setRegister (11, { 7, 8, 9 });
    b.mic->setRegister (21, { 9, 7 });
    b.mic->setRegister (12, { Types::ledsMid });
    b.mic->setRegister (33, { 1 });
    b.mic->setRegister (13, { 1 });
    auto model = b.quillet();
    ASSERT_TRUE (b.settled);

    EXPECT_EQ (model->buttonMode.get(), Types::buttonMarker);
    EXPECT_EQ ((int) model->highPassFilter.get(), 2);
    EXPECT_TRUE (model->timeoutEnabled.get());
    EXPECT_TRUE (model->muteLock.get());
    EXPECT_EQ (model->tripleByte0.get(), 7);
    EXPECT_EQ (model->tripleByte1.get(), 8);
    EXPECT_EQ (model->tripleByte2.get(), 9);
    EXPECT_EQ ((int) model->WirelessGainAssist::mode.get(), 9);
    EXPECT_EQ (model->brightness.get(), Types::ledsMid);
    EXPECT_TRUE (model->enabled.get());
    EXPECT_EQ (model->WirelessRecMode::mode.get(), Types::recordingAlways);
    EXPECT_EQ (model->name.get(), "QUILLET");
    EXPECT_TRUE (quilletWritesOf (*b.mic).empty());

    // Only 1 reads as on, and anything but 1 as no marker.
    QuilletBench other;
    other.mic->setRegister (10, { 2 });
    other.mic->setRegister (35, { 2 });
    other.mic->setRegister (4, { 3 });
    auto again = other.quillet();
    ASSERT_TRUE (other.settled);
    EXPECT_EQ (again->buttonMode.get(), Types::buttonNone);
    EXPECT_FALSE (again->timeoutEnabled.get());
    EXPECT_FALSE (again->muteLock.get());
}

TEST (QuilletModel, AFailedReadOfItsOwnSettingsKeepsAllFourAndSkipsTheTriple)
{
    for (std::uint8_t refused : { 10, 37, 35, 4 })
    {
        SCOPED_TRACE ((int) refused);
        QuilletBench b;
        b.mic->setRegister (10, { 1 });
        b.mic->setRegister (37, { 2 });
        b.mic->setRegister (35, { 1 });
        b.mic->setRegister (4, { 1 });
        b.mic->setRegister (11, { 7, 8, 9 });
        b.mic->setRefused ({ refused });
        auto model = b.quillet();
        ASSERT_TRUE (b.settled);

        EXPECT_EQ (model->buttonMode.get(), Types::buttonNone);
        EXPECT_EQ ((int) model->highPassFilter.get(), 0);
        EXPECT_FALSE (model->timeoutEnabled.get());
        EXPECT_FALSE (model->muteLock.get());
        EXPECT_EQ (model->tripleByte1.get(), 0);
        EXPECT_EQ (b.mic->countReads (11), 0);
    }

    // The four stand when only the triple fails.
    QuilletBench b;
    b.mic->setRegister (37, { 3 });
    b.mic->setRegister (11, { 7, 8, 9 });
    b.mic->setRefused ({ 11 });
    auto model = b.quillet();
    ASSERT_TRUE (b.settled);
    EXPECT_EQ ((int) model->highPassFilter.get(), 3);
    EXPECT_EQ (model->tripleByte0.get(), 0);
}

TEST (QuilletModel, ChangesGoOutOnTheirCommands)
{
    QuilletBench b;
    b.mic->setRegister (11, { 1, 9, 2 });
    auto model = b.quillet();
    ASSERT_TRUE (b.settled);

    struct Write
    {
        const char* what;
        std::function<void()> change;
        std::vector<QuilletBytes> writes;
    };

    const Write writes[] = {
        { "marker", [&] { model->buttonMode.set (Types::buttonMarker); }, { { 10, 0, 1, 0, 0 } } },
        { "mute", [&] { model->buttonMode.set (Types::buttonMute); }, { { 10, 0, 0, 0, 0 } } },
        { "record", [&] { model->buttonMode.set (Types::buttonRecord); }, { { 10, 0, 0, 0, 0 } } },
        { "high-pass", [&] { model->highPassFilter.set ((HighPassFiltrable) 3); }, { { 37, 0, 3, 0, 0 } } },
        { "time-out", [&] { model->timeoutEnabled.set (true); }, { { 35, 0, 1, 0, 0 } } },
        { "mute lock", [&] { model->muteLock.set (true); }, { { 4, 0, 1, 0, 0 } } },
        { "triple", [&] { model->tripleByte1.set (5); }, { { 11, 0, 1, 5, 2 } } },
        { "triple last", [&] { model->tripleByte2.set (4); }, { { 11, 0, 1, 5, 4 } } },
    };

    for (auto& w : writes)
    {
        b.mic->clearPackets();
        w.change();
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
        EXPECT_EQ (quilletWritesOf (*b.mic, 5), w.writes) << w.what;
    }
}

TEST (QuilletModel, PollAsksForTheGainAssistOnlyAfterTheBaseAnswered)
{
    QuilletBench b;
    auto model = b.quillet();
    ASSERT_TRUE (b.settled);

    b.mic->setRegister (21, { 4, 2 });
    b.mic->clearPackets();
    EXPECT_TRUE (model->poll (true));
    EXPECT_EQ ((int) model->WirelessGainAssist::mode.get(), 4);

    b.mic->setRefused ({ 0, 1 });
    b.mic->clearPackets();
    EXPECT_FALSE (model->poll (true));
    EXPECT_EQ (b.mic->countReads (21), 0);
}

TEST (VantorelIIModels, TheReceiverNeverAsksForItsOwnProperties)
{
    QuilletBench b;
    VantorelIIRx receiver (b.devices, false);
    receiver.deviceId.set (WirelessTestBench::idOf (*b.rx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &receiver }));
    EXPECT_FALSE (receiver.convertOnModeChange);
    EXPECT_FALSE (receiver.settingsReadPending.load());

    int fired = 0;
    sigslot::scoped_connection counting = receiver.routing.changed.connect ([&fired] (auto) { ++fired; });
    b.rx->clearPackets();
    receiver.buttonMode.set (Types::buttonMarker);
    receiver.routing.set (Types::Safety);
    receiver.timecodeEnabled.set (true);
    receiver.frameRate.set (Types::Fps25);
    receiver.timecodeRealTime.set (true);
    receiver.timecodeValue.set (48000);
    receiver.timecodeByte.set (3);
    receiver.plugInDetect.set (true);
    receiver.highPassFilter.set ((HighPassFiltrable) 2);
    receiver.resetTimecode();
    receiver.readSettings();
    ASSERT_TRUE (receiver.poll (true));
    ASSERT_TRUE (WirelessTestBench::settle ({ &receiver }));
    EXPECT_EQ (fired, 1);

    // The poll is the device base's: the battery level only.
    for (auto& p : b.rx->getPackets())
    {
        EXPECT_FALSE (p.isParameterWrite()) << (int) p.bytes[0];
        EXPECT_EQ (p.bytes[0], 0);
    }

    // The transmitter reads nothing of its settings either.
    VantorelIITx transmitter (b.devices);
    transmitter.deviceId.set (WirelessTestBench::idOf (*b.tx));
    ASSERT_TRUE (WirelessTestBench::settle ({ &transmitter }));

    for (auto& p : b.tx->getPackets())
        EXPECT_TRUE (p.bytes[0] == 0 || p.bytes[0] == 1) << (int) p.bytes[0];
}

TEST (VantorelIIModels, ModelsSurvivePluggingUnpluggingMidPollAndDestruction)
{
    QuilletBench b;
    WirelessTestBench::churnModels (
        b.devices, *b.mic, *b.rx,
        [&] (int round, bool receiver) -> std::unique_ptr<WirelessDevice> {
            if (receiver)
                return std::make_unique<VantorelIIRx> (b.devices, (round % 4) == 1);

            if ((round % 4) == 0)
                return std::make_unique<VantorelIITx> (b.devices);

            return std::make_unique<Quillet> (b.devices);
        },
        112);

    for (auto* unit : { b.mic.get(), b.rx.get() })
        EXPECT_EQ (b.devices.getOpenCount (WirelessTestBench::idOf (*unit)), 0);
}
