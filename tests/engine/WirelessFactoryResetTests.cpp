#include "devices/wireless/WirelessProtocol.h"
#include "engine/jobs/WLumo2FactoryResetter.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using testsupport::runMessageLoopUntil;

namespace
{
    /** The reset lists as the devices' documentation writes them: report id / length, then
        the data in hexadecimal (FFx24 is 24 bytes of 0xFF); every step awaits an accepted
        answer unless it says "no reply", and "re-enumerate" marks the unit leaving the bus. */
    struct ListedReset
    {
        std::vector<int> kinds;
        const char* steps;
    };

    const ListedReset listedResets[] = {
        { { 5 }, "9/27 03 00 FFx24; 9/27 04 00 01; 9/27 05 00 01 06; 9/27 06; 9/27 07; 9/27 0A; 1/8 52 no reply re-enumerate" },
        { { 6 }, "9/27 03 00 FFx24; 9/27 04; 9/27 05; 9/27 06 00 01; 9/27 08 00 01; 9/27 0A 00 01; 9/27 0B 00 FFx24; 9/27 0C 00 DF; "
                 "9/27 0F; 9/27 0D; 9/27 0E 00 01; 1/8 4A 01 re-enumerate" },
        { { 7 }, "9/27 03 00 FFx24; 9/27 05; 9/27 06; 9/27 11 00 DF; 9/27 15; 9/27 12; 9/27 06 00 01; 9/27 14; 1/8 52 no reply re-enumerate" },
        { { 8 }, "9/27 03 00 FFx24; 9/27 0B 00 FFx24; 9/27 0C 00 DF; 9/27 15; 1/8 52 no reply re-enumerate" },
        { { 10 }, "9/27 03 00 FFx24; 9/27 04 00 01; 9/27 07; 9/27 06 00 01; 9/27 05 00 01 06; 9/27 15 00 16; 9/27 15; 9/27 0A; 9/27 25; "
                  "9/27 24 00 01; 9/27 13; 9/27 28; 9/27 27; 1/8 52 no reply re-enumerate" },
        { { 11, 12 }, "9/27 03 00 FFx24; 9/27 04 00 01; 9/27 08 00 01; 9/27 0A; 9/27 0B 00 FFx24; 9/27 0C 00 DF; 9/27 23 00 01; 9/27 25; "
                      "9/27 13 00 01; 9/27 0D; 9/27 15 00 16; 9/27 15; 1/8 4A 01 re-enumerate" },
        { { 13 }, "9/27 03 00 FFx24; 9/27 04 00 01; 9/27 07; 9/27 06 00 01; 9/27 05 00 01 06; 9/27 15 00 16; 9/27 15; 9/27 0A; 9/27 25; "
                  "9/27 24 00 01; 9/27 13; 1/8 52 no reply re-enumerate" },
        { { 14 }, "9/27 03 00 FFx24; 9/27 25; 9/27 0A; 9/27 04; 9/27 0B 00 FFx24; 9/27 0C 00 DF; 9/27 15 00 16; 9/27 15; 9/27 13 00 01; "
                  "9/27 0D; 9/27 23 00 01; 1/8 4A 01 re-enumerate" },
        { { 15 }, "9/37 33 01; 9/37 33 02; 9/37 33; 9/37 3E 00 0E; 9/37 14 00 01; 9/37 3D 00 01; 9/37 3D 00 02; 9/37 51 01; 9/37 51 02; "
                  "1/8 52 no reply re-enumerate" },
        { { 17, 18 }, "9/37 33 01; 9/37 33 02; 9/37 33; 9/37 3E 00 0E; 9/37 41 00 0C; 9/37 14 00 01; 9/37 3D 00 01; 9/37 3D 00 02; "
                      "9/37 51 01; 9/37 51 02; 1/8 52 no reply re-enumerate" },
        { { 19, 20 }, "9/27 2D" },
        { { 21 }, "9/27 03 00 FFx24; 9/27 25; 9/27 0A; 9/27 04; 9/27 0B 00 FFx24; 9/27 0C 00 DF; 9/27 15 00 16; 9/27 15; 9/27 23 00 01" },
    };

    struct ParsedStep
    {
        int reportId = 0, length = 0;
        std::vector<std::uint8_t> data;
        bool reply = true, reEnumerate = false;
    };

    std::vector<ParsedStep> parseSteps (const juce::String& text)
    {
        std::vector<ParsedStep> steps;

        for (auto& stepText : juce::StringArray::fromTokens (text, ";", ""))
        {
            auto words = juce::StringArray::fromTokens (stepText.trim(), " ", "");
            ParsedStep step;
            step.reportId = words[0].upToFirstOccurrenceOf ("/", false, false).getIntValue();
            step.length = words[0].fromFirstOccurrenceOf ("/", false, false).getIntValue();

            for (int i = 1; i < words.size(); ++i)
            {
                const auto& w = words[i];

                if (w == "no")
                    step.reply = false;
                else if (w == "re-enumerate")
                    step.reEnumerate = true;
                else if (w == "reply")
                    continue;
                else if (w.contains ("x"))
                    step.data.insert (step.data.end(), (size_t) w.fromFirstOccurrenceOf ("x", false, false).getIntValue(),
                                      (std::uint8_t) w.upToFirstOccurrenceOf ("x", false, false).getHexValue32());
                else
                    step.data.push_back ((std::uint8_t) w.getHexValue32());
            }

            steps.push_back (step);
        }

        return steps;
    }

    struct ResetBench
    {
        explicit ResetBench (peers::SimulatedWireless::Options options)
        {
            setHidVendorIds (HidVendorIds {});
            unit = std::make_unique<peers::SimulatedWireless> (bus, options);
            devices.scanDevices();
            thread.startThread();
            resetter.progress.changed.connect ([this] (double p) { progress.push_back (p); });
            resetter.finished.connect ([this] (int s) {
                finalState = s;
                endedAt = juce::Time::getMillisecondCounterHiRes();
            });
        }

        ~ResetBench() { thread.stopThread (5000); }

        int unitId() const
        {
            const auto& spec = unit->getSpec();
            return hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber);
        }

        void start()
        {
            resetter.deviceId.set (unitId());
            startedAt = juce::Time::getMillisecondCounterHiRes();
            resetter.start();
        }

        /** Waits for the run's end (a twelve-step reset takes about 6 s, longer on a slow machine). */
        bool runToEnd (int timeoutMs = 60000)
        {
            return runMessageLoopUntil ([this] { return finalState != -1; }, std::chrono::milliseconds (timeoutMs));
        }

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::unique_ptr<peers::SimulatedWireless> unit;
        juce::TimeSliceThread thread { "Corvane Background" };
        WLumo2FactoryResetter resetter { devices, thread };

        std::vector<double> progress;
        int finalState = -1;
        double startedAt = 0, endedAt = 0;
    };

    void expectSent (const peers::SimulatedWireless::Packet& packet, const WLumo2FactoryResetter::ResetStep& step)
    {
        EXPECT_EQ (packet.reportId, step.reportId);
        ASSERT_GE (packet.bytes.size(), (size_t) step.length);

        for (size_t i = 0; i < (size_t) step.length; ++i)
            EXPECT_EQ (packet.bytes[i], i < step.data.size() ? step.data[i] : 0) << "byte " << i;
    }
}

TEST (WirelessFactoryReset, EveryKindSendsItsListedStepsByteForByte)
{
    for (int kind = 0; kind <= 33; ++kind)
    {
        SCOPED_TRACE (kind);
        std::vector<ParsedStep> expected;

        for (auto& listed : listedResets)
            if (std::find (listed.kinds.begin(), listed.kinds.end(), kind) != listed.kinds.end())
                expected = parseSteps (listed.steps);

        const auto& steps = WLumo2FactoryResetter::stepsFor (kind);
        ASSERT_EQ (steps.size(), expected.size());

        for (size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (steps[i].reportId, expected[i].reportId);
            EXPECT_EQ (steps[i].length, expected[i].length);
            EXPECT_EQ (steps[i].expectsReply, expected[i].reply);
            EXPECT_EQ (steps[i].reEnumerate, expected[i].reEnumerate);

            auto data = expected[i].data;
            data.resize (WLumo2FactoryResetter::ResetStep::dataLength, 0);
            EXPECT_EQ (std::vector<std::uint8_t> (steps[i].data.begin(), steps[i].data.end()), data);
        }
    }
}

TEST (WirelessFactoryReset, ALumo2TransmitterGetsTwelveStepsHalfASecondApartThenTheFormat)
{
    ResetBench b ({ 45, "T6" });
    // Somebody else keeps the unit open: its reader is dropped by the format step all the same.
    HidDeviceHandle held (&b.devices, b.unitId());
    std::vector<int> starts;
    b.resetter.started.connect ([&] (int s) { starts.push_back (s); });

    EXPECT_EQ (b.resetter.getKind(), 0);
    b.resetter.deviceId.set (b.unitId());
    EXPECT_EQ (b.resetter.getKind(), 6);
    b.start();
    EXPECT_EQ (starts, (std::vector<int> { WLumo2FactoryResetter::WaitingForDevice }));
    EXPECT_EQ (b.resetter.progress.get(), 0.0);
    ASSERT_TRUE (b.runToEnd());

    EXPECT_EQ (b.finalState, WLumo2FactoryResetter::Done);
    EXPECT_EQ (b.resetter.deviceId.get(), -1);

    const auto& steps = WLumo2FactoryResetter::stepsFor (6);
    const auto packets = b.unit->getPackets();
    ASSERT_EQ (packets.size(), steps.size());

    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE (i);
        expectSent (packets[i], steps[i]);

        if (i > 0)
        {
            // Paced by the step interval, not by anything slower: the gap counts without the
            // time the machine's load kept the resetter's thread off the processors.
            const auto gap = packets[i].timeMs - packets[i - 1].timeMs;
            const auto keptOff = packets[i].writerKeptOffMs - packets[i - 1].writerKeptOffMs;
            EXPECT_GT (gap, 350.0);
            EXPECT_LT (gap - keptOff, 900.0) << "on the clock " << gap << " ms, kept off " << keptOff << " ms";
        }
    }

    std::vector<double> expectedProgress;
    for (int i = 1; i <= 12; ++i)
        expectedProgress.push_back (i / 12.0);

    ASSERT_EQ (b.progress.size(), expectedProgress.size());
    for (size_t i = 0; i < expectedProgress.size(); ++i)
        EXPECT_NEAR (b.progress[i], expectedProgress[i], 1e-9);

    const std::uint8_t probe[] { 0x52 };
    EXPECT_FALSE (b.devices.writeReport (b.unitId(), WirelessProtocol::letterReport, probe, 1));
}

TEST (WirelessFactoryReset, ALongStepIsItsDataThenZerosAndTheDravikReceiverWaitsFirst)
{
    struct Case
    {
        const char* what;
        std::uint16_t productId;
        int parameterReportLength;
        int kind;
    };

    const Case cases[] = {
        { "a Dravik receiver, 37-byte steps, ending with a restart that is not answered", 106, 64, 15 },
        { "a Vantorel II transmitter: one step", 110, 0, 20 },
    };

    std::vector<std::unique_ptr<ResetBench>> benches;

    for (auto& c : cases)
    {
        peers::SimulatedWireless::Options options { c.productId, "D1" };
        options.parameterReportLength = c.parameterReportLength;
        benches.push_back (std::make_unique<ResetBench> (options));
        benches.back()->start();
    }

    for (size_t n = 0; n < benches.size(); ++n)
    {
        auto& b = *benches[n];
        SCOPED_TRACE (cases[n].what);
        ASSERT_TRUE (b.runToEnd());
        EXPECT_EQ (b.finalState, WLumo2FactoryResetter::Done);

        const auto& steps = WLumo2FactoryResetter::stepsFor (cases[n].kind);
        const auto packets = b.unit->getPackets();
        ASSERT_EQ (packets.size(), steps.size());
        EXPECT_GE (packets[0].timeMs - b.startedAt, (double) WLumo2FactoryResetter::initialDelayMs);

        for (size_t i = 0; i < steps.size(); ++i)
            expectSent (packets[i], steps[i]);
    }

    // The 37-byte packets: 27 data bytes, ten zeros.
    const auto first = benches[0]->unit->getPackets()[0];
    EXPECT_EQ (first.bytes[0], 0x33);
    EXPECT_EQ (first.bytes[1], 0x01);
    EXPECT_TRUE (std::all_of (first.bytes.begin() + 2, first.bytes.begin() + 37, [] (auto v) { return v == 0; }));
}

TEST (WirelessFactoryReset, ARefusedStepEndsTheRunThere)
{
    ResetBench b ({ 45, "T6" });
    b.unit->setRefused ({ 0x05 });
    b.start();
    ASSERT_TRUE (b.runToEnd());

    EXPECT_EQ (b.finalState, WLumo2FactoryResetter::Failed);
    const auto packets = b.unit->getPackets();
    ASSERT_EQ (packets.size(), 3u);
    EXPECT_EQ (packets.back().bytes[0], 0x05);
    EXPECT_EQ (b.unit->countLetters ('J'), 0);
    EXPECT_NEAR (b.progress.back(), 2.0 / 12.0, 1e-9);
}

TEST (WirelessFactoryReset, AUnitWithoutAListFailsAtTheTimeLimitHavingSentNothing)
{
    ResetBench b ({ 105, "DT" });
    b.start();
    ASSERT_TRUE (b.runToEnd());

    // It gives up at its limit, not before; a slow machine only makes it later, well within
    // twice the limit.
    EXPECT_EQ (b.finalState, WLumo2FactoryResetter::Failed);
    EXPECT_GE (b.endedAt - b.startedAt, 16000.0);
    EXPECT_LT (b.endedAt - b.startedAt, 32000.0);
    EXPECT_TRUE (b.unit->getPackets().empty());
}

TEST (WirelessFactoryReset, AUnitThatIsNotThereFailsAtTheTimeLimit)
{
    ResetBench b ({ 45, "T6" });
    b.resetter.deviceId.set (b.unitId());
    b.unit->unplug();
    b.devices.scanDevices();
    b.startedAt = juce::Time::getMillisecondCounterHiRes();
    b.resetter.start();
    ASSERT_TRUE (b.runToEnd());

    EXPECT_EQ (b.finalState, WLumo2FactoryResetter::Failed);
    EXPECT_GE (b.endedAt - b.startedAt, 16000.0);
}
