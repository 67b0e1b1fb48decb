// Wireless models against units that answer late (500 ms) or not at all: what the message
// thread waits for, and whether an answer that comes late can undo what the user did.

#include "devices/wireless/VantorelII.h"
#include "devices/wireless/WDravik.h"
#include "devices/wireless/WLumo2.h"
#include "devices/wireless/WSarn.h"
#include "devices/wireless/WirelessTestBench.h"
#include "support/MessageThreadWatch.h"

#include <gtest/gtest.h>

#include <thread>

using testsupport::WirelessTestBench;
using Types = WirelessDeviceTypes;

namespace
{
    constexpr int lateAnswerMs = 500;
    /** What the message thread may be held at a stretch on this shared, loaded machine; a wait
        on a late unit is 500 ms or more. */
    constexpr double heldAtMostMs = 200.0;

    /** How a unit answers in a row of a table: at once, 500 ms late, or never. */
    enum class Answers
    {
        atOnce,
        late,
        never
    };

    void answerAs (peers::SimulatedWireless& unit, Answers answers)
    {
        unit.setAnswerDelay (answers == Answers::late ? lateAnswerMs : 0);
        unit.setAnswering (answers != Answers::never);
    }

    const char* nameOf (Answers answers) { return answers == Answers::late ? "late" : (answers == Answers::never ? "silent" : "at once"); }

    /** Waits (without running the message loop) until what the model and, for a receiver,
        its transmitter models have queued has gone out. */
    bool requestsHaveGoneOut (WirelessDevice& model)
    {
        if (auto* rx = dynamic_cast<WirelessRxDevice*> (&model))
            if (! rx->firstTransmitter->waitForRequests (10000) || ! rx->secondTransmitter->waitForRequests (10000))
                return false;

        return model.waitForRequests (10000);
    }

    /** The parameter writes a unit received, each as its first three bytes. */
    std::vector<std::vector<std::uint8_t>> lateWritesOf (const peers::SimulatedWireless& unit)
    {
        std::vector<std::vector<std::uint8_t>> found;

        for (auto& p : unit.getPackets())
            if (p.isParameterWrite())
                found.push_back ({ p.bytes.begin(), p.bytes.begin() + 3 });

        return found;
    }
}

//==============================================================================
TEST (WirelessLateAnswers, AnAnswerToAReadSentBeforeAPressNeverUndoesIt)
{
    // Each row reads the setting before the user changes it: by a settings read queued ahead
    // of the change, or by two polls whose answers wait on the message thread. The change goes
    // out and is answered first; only then do the old answers reach the message thread.
    struct Row
    {
        const char* what;
        peers::SimulatedWireless::Options unit;
        std::function<std::unique_ptr<WirelessDevice> (HidDevices&)> make;
        bool bySettingsRead;
        std::function<void (WirelessDevice&)> press;
        std::function<bool (WirelessDevice&, const peers::SimulatedWireless&)> holds;
        std::function<void (peers::SimulatedWireless&)> prepare = {};
    };

    const auto quillet = [] (WirelessDevice& m) -> Quillet& { return dynamic_cast<Quillet&> (m); };
    const auto sarnTx = [] (WirelessDevice& m) -> WSarnTx& { return dynamic_cast<WSarnTx&> (m); };
    const auto sarnRx = [] (WirelessDevice& m) -> WSarnRx& { return dynamic_cast<WSarnRx&> (m); };
    const auto lumoRx = [] (WirelessDevice& m) -> WLumo2Rx& { return dynamic_cast<WLumo2Rx&> (m); };
    const auto dravikRx = [] (WirelessDevice& m) -> WDravikRx& { return dynamic_cast<WDravikRx&> (m); };

    const Row rows[] = {
        { "Quillet recording mode, settings read", { 99, "Q1" }, [] (HidDevices& d) { return std::make_unique<Quillet> (d); }, true, [&] (WirelessDevice& m) { quillet (m).WirelessRecMode::mode.set (Types::recordingManual); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return quillet (m).WirelessRecMode::mode.get() == Types::recordingManual && u.getByte (19) == 1; } },
        { "Quillet button mode, settings read", { 99, "Q1" }, [] (HidDevices& d) { return std::make_unique<Quillet> (d); }, true, [&] (WirelessDevice& m) { quillet (m).buttonMode.set (Types::buttonMarker); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return quillet (m).buttonMode.get() == Types::buttonMarker && u.getByte (10) == 1; } },
        { "SARN transmitter LED brightness, settings read", { 86, "STX1" }, [] (HidDevices& d) { return std::make_unique<WSarnTx> (d); }, true, [&] (WirelessDevice& m) { sarnTx (m).brightness.set (Types::ledsMid); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return sarnTx (m).brightness.get() == Types::ledsMid && u.getByte (12) == (std::uint8_t) Types::ledsMid; } },
        { "SARN transmitter dropout markers, settings read", { 86, "STX1" }, [] (HidDevices& d) { return std::make_unique<WSarnTx> (d); }, true, [&] (WirelessDevice& m) { sarnTx (m).enabled.set (true); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return sarnTx (m).enabled.get() && u.getByte (33) == 1; } },
        { "SARN receiver plug-in detection, settings read", { 88, "SRX1" }, [] (HidDevices& d) { return std::make_unique<WSarnRx> (d, false); }, true, [&] (WirelessDevice& m) { sarnRx (m).plugInDetect.set (true); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return sarnRx (m).plugInDetect.get() && u.getByte (36) == 1; } },
        { "LUMO II receiver back light, two polls", { 46, "RX1" }, [] (HidDevices& d) { return std::make_unique<WLumo2Rx> (d, false); }, false, [&] (WirelessDevice& m) { lumoRx (m).level.set (7); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return lumoRx (m).level.get() == 7 && u.getByte (4) == 7; } },
        { "LUMO II receiver output setting, two polls", { 46, "RX1" }, [] (HidDevices& d) { return std::make_unique<WLumo2Rx> (d, false); }, false, [&] (WirelessDevice& m) { lumoRx (m).outputSetting.set (1); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return lumoRx (m).outputSetting.get() == 1 && u.getByte (6) == 1; } },
        { "SARN receiver pairing, two polls", { 88, "SRX1" }, [] (HidDevices& d) { return std::make_unique<WSarnRx> (d, false); }, false, [&] (WirelessDevice& m) { sarnRx (m).firstPairing.set (Types::pairing); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return sarnRx (m).firstPairing.get() == Types::pairing && u.getByte (24) == 1; } },
        { "SARN receiver headphone volume, two polls", { 88, "SRX1" }, [] (HidDevices& d) { return std::make_unique<WSarnRx> (d, false); }, false, [&] (WirelessDevice& m) { sarnRx (m).modeThreeGain.set (12); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return sarnRx (m).modeThreeGain.get() == 12 && u.getRegister (5)[1] == 12; }, [] (peers::SimulatedWireless& u) { u.setRegister (5, { 3, 4 }); } },
        { "SARN transmitter gain assist, two polls", { 86, "STX1" }, [] (HidDevices& d) { return std::make_unique<WSarnTx> (d); }, false, [&] (WirelessDevice& m) { sarnTx (m).WirelessGainAssist::mode.set (Types::GainAssistMode (12)); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return (int) sarnTx (m).WirelessGainAssist::mode.get() == 12 && u.getByte (21) == 12; } },
        { "transmitter behind a LUMO II receiver, LED brightness, two polls", { 46, "RX1" }, [] (HidDevices& d) { return std::make_unique<WLumo2Rx> (d, false); }, false, [&] (WirelessDevice& m) { lumoRx (m).firstTransmitter->brightness.set (Types::ledsMid); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return lumoRx (m).firstTransmitter->brightness.get() == Types::ledsMid && u.getTransmitter (0).ledBrightness == Types::ledsMid; }, [] (peers::SimulatedWireless& u) { u.setTransmitter (0, peers::SimulatedWireless::transmitterInContact (45, 77, { 2, 5, 0 })); } },
        { "LUMO II transmitter clock, two polls", { 45, "TX1" }, [] (HidDevices& d) { return std::make_unique<WLumo2Tx> (d); }, false, [] (WirelessDevice& m) { m.deviceTime.set (2'000'000'000u); }, [] (WirelessDevice& m, const peers::SimulatedWireless& u) { return m.deviceTime.get() >= 2'000'000'000u && u.getClock() >= 2'000'000'000u; } },
        { "Dravik receiver routing, two polls", { 106, "DRX1" }, [] (HidDevices& d) { return std::make_unique<WDravikRx> (d, false, false); }, false, [&] (WirelessDevice& m) { dravikRx (m).routing.set (Types::Safety); }, [&] (WirelessDevice& m, const peers::SimulatedWireless& u) { return dravikRx (m).routing.get() == Types::Safety && u.getByte (20) == 2; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        testsupport::WirelessUnitsBench b;
        auto unit = b.plug (row.unit);

        if (row.prepare)
            row.prepare (*unit);

        auto model = row.make (b.devices);
        model->deviceId.set (WirelessTestBench::idOf (*unit));
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));

        // The old answers are read; they wait for the message thread, which is not run.
        if (row.bySettingsRead)
        {
            model->queueExchange ([m = model.get()] { m->readSettings(); });
        }
        else
        {
            std::thread polls ([m = model.get()] {
                m->poll (false);
                m->poll (false);
            });
            polls.join();
        }

        row.press (*model);
        ASSERT_TRUE (requestsHaveGoneOut (*model));
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
        EXPECT_TRUE (row.holds (*model, *unit));
    }
}

//==============================================================================
namespace
{
    /** A SARN receiver (88) routed to Timecode2 with its timecode on, bound and read while it
        answers at once; then it answers as the row says. */
    struct TimecodeReceiver : testsupport::WirelessUnitsBench
    {
        TimecodeReceiver()
        {
            unit = plug ({ 88, "SRX1" });
            unit->setRegister (39, { 0x82 });
            unit->setRegister (6, { 4 });
            model = bind<WSarnRx> (*unit, false);
        }

        std::unique_ptr<peers::SimulatedWireless> unit;
        std::unique_ptr<WSarnRx> model;
    };
}

TEST (WirelessLateAnswers, SwitchingTheTimecodeNeverWaitsOnTheUnitAndKeepsItsOrder)
{
    for (auto answers : { Answers::late, Answers::never })
    {
        SCOPED_TRACE (nameOf (answers));
        TimecodeReceiver r;
        ASSERT_TRUE (r.settled);
        ASSERT_EQ (r.model->routing.get(), Types::Timecode2);
        r.unit->clearPackets();
        answerAs (*r.unit, answers);
        testsupport::MessageThreadWatch watch;

        // Off: the byte is read, then 0 goes out and the timecode routing moves to Merged; a
        // unit that does not answer the read still has its routing moved.
        EXPECT_LT (testsupport::callHeldMs ([&] { r.model->timecodeEnabled.set (false); }), heldAtMostMs);
        EXPECT_EQ (r.model->routing.get(), Types::Timecode2);   // nothing before the answer
        ASSERT_TRUE (WirelessTestBench::settle ({ r.model.get() }));
        EXPECT_EQ (r.model->routing.get(), Types::Merged);

        const auto offWrites = lateWritesOf (*r.unit);

        if (answers == Answers::late)
        {
            EXPECT_EQ (offWrites, (std::vector<std::vector<std::uint8_t>> { { 39, 0, 0 }, { 6, 0, 1 }, { 20, 0, 0 } }));
            EXPECT_EQ (r.model->timecodeByte.get(), 0);
            const auto packets = r.unit->getPackets();
            ASSERT_FALSE (packets.empty());
            EXPECT_TRUE (packets.front().isParameterRead() && packets.front().bytes[0] == 39);
        }
        else
        {
            EXPECT_EQ (offWrites, (std::vector<std::vector<std::uint8_t>> { { 6, 0, 1 }, { 20, 0, 0 } }));
        }

        // On: the settings, then the byte with bit 7.
        r.unit->clearPackets();
        EXPECT_LT (testsupport::callHeldMs ([&] { r.model->timecodeEnabled.set (true); }), heldAtMostMs);
        ASSERT_TRUE (WirelessTestBench::settle ({ r.model.get() }));

        if (answers == Answers::late)
        {
            EXPECT_EQ (lateWritesOf (*r.unit), (std::vector<std::vector<std::uint8_t>> { { 40, 0, 6 }, { 39, 0, 0x80 } }));
            EXPECT_EQ (r.model->timecodeByte.get(), 0x80);
        }
        else
        {
            EXPECT_TRUE (lateWritesOf (*r.unit).empty());
        }

        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_LT (watch.longestWaitMs(), heldAtMostMs);
    }
}

TEST (WirelessLateAnswers, BindingALateReceiverWithTimecodeOnHoldsNothingUp)
{
    testsupport::WirelessUnitsBench b;
    auto unit = b.plug ({ 88, "SRX1" });
    unit->setRegister (39, { 0x81 });
    unit->setRegister (40, { 2, 0, 0, 0, 0 });
    unit->setAnswerDelay (lateAnswerMs);

    testsupport::MessageThreadWatch watch;
    WSarnRx model (b.devices, false);
    EXPECT_LT (testsupport::callHeldMs ([&] { model.deviceId.set (WirelessTestBench::idOf (*unit)); }), heldAtMostMs);
    ASSERT_TRUE (testsupport::settleDevices ([&] { return testsupport::isIdle (model); }, std::chrono::milliseconds (60000)));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    EXPECT_LT (watch.longestWaitMs(), heldAtMostMs);

    // The first read stored what the unit holds, and sent nothing of it back.
    EXPECT_TRUE (model.timecodeEnabled.get());
    EXPECT_EQ (model.timecodeByte.get(), 0x81);
    EXPECT_EQ (model.frameRate.get(), Types::Fps25);
    EXPECT_EQ (unit->countWrites (39), 0);
    EXPECT_EQ (unit->countWrites (40), 0);
}

//==============================================================================
TEST (WirelessLateAnswers, TheGainPollKeepsTheVolumeOfTheModeNotInUse)
{
    // The headphone level is gain mode 3's, the headset's mode 4's: a poll in mode 3 brings
    // the headphone level only.
    testsupport::WirelessUnitsBench b;
    auto unit = b.plug ({ 88, "SRX1" });
    unit->setRegister (5, { 3, 4 });
    auto model = b.bind<WSarnRx> (*unit, false);
    ASSERT_TRUE (b.settled);
    EXPECT_EQ (model->modeThreeGain.get(), 4);

    model->modeFourGain.set (9);   // not the mode in use: kept, nothing sent
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (unit->countWrites (5), 0);

    unit->setRegister (5, { 3, 6 });

    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (model->poll (true));
        ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    }

    EXPECT_EQ (model->modeThreeGain.get(), 6);
    EXPECT_EQ (model->modeFourGain.get(), 9);

    // The headset mode then sends the headset's own level.
    unit->clearPackets();
    model->gainMode.set (Types::OutputGainMode (4));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_EQ (unit->getRegister (5)[0], 4);
    EXPECT_EQ (unit->getRegister (5)[1], 9);
}

TEST (WirelessLateAnswers, AChargeCaseIsSeenHoweverLateItComes)
{
    testsupport::WirelessUnitsBench b;
    auto unit = b.plug ({ 86, "STX1" });
    auto model = b.bind<WSarnTx> (*unit);
    ASSERT_TRUE (b.settled);

    // Well past the first ten polls (five seconds of them), the unit goes into its case and
    // comes out again.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE (model->poll (true));

    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_FALSE (model->present.get());

    unit->setChargeCase (true, 0xC0FFEE);
    EXPECT_TRUE (model->poll (true));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_TRUE (model->present.get());
    EXPECT_EQ (model->serial.get(), "00C0FFEE");

    unit->setChargeCase (false, 0);
    EXPECT_TRUE (model->poll (true));
    ASSERT_TRUE (WirelessTestBench::settle ({ model.get() }));
    EXPECT_FALSE (model->present.get());
}
