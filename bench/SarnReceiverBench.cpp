#include "ReceiverOnSession.h"
#include "WirelessPollApply.h"
#include "devices/wireless/WSarn.h"
#include "engine/FirmwareVersionTable.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
    /** A SARN receiver with its two transmitters (86 and 95 by name, 86 by their status). */
    struct SarnReceiverBus : ReceiverOnSession<WSarnRx>
    {
        SarnReceiverBus()
            : ReceiverOnSession (88, 86, { 86, 88, 95 }, [] (peers::SimulatedWireless& unit) {
                  unit.setRegister (15, { 'T', 'x', 'A' });
                  unit.setRegister (16, { 'T', 'x', 'B' });
              })
        {
        }
    };

    double sarnMedian (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }
}

/** From a user's change of the record's routing to Timecode2 until the receiver has answered
    the last of its packets (the timecode byte, the safety channel, the output setting and
    its switch), on the message thread. */
static void sarn_routing_change_ms (benchmark::State& state)
{
    SarnReceiverBus b;

    if (! b.bound)
    {
        state.SkipWithError ("no receiver model");
        return;
    }

    auto& w = b.record().wireless;
    std::vector<double> samples;

    for (auto _ : state)
    {
        for (int i = 0; i < 30; ++i)
        {
            // From safety, with no timecode bit set: every packet of the change goes out.
            w.routing.set (WirelessDeviceTypes::Safety);
            w.showModeBits.set (0);
            b.model->waitForRequests (2000);

            const auto before = juce::Time::getMillisecondCounterHiRes();
            w.routing.set (WirelessDeviceTypes::Timecode2);
            b.model->waitForRequests (2000);
            samples.push_back (juce::Time::getMillisecondCounterHiRes() - before);
        }
    }

    state.counters["value"] = sarnMedian (samples);
    state.SetLabel ("ms");
}
BENCHMARK (sarn_routing_change_ms)->Iterations (1);

/** The message thread's share of one receiver poll with both transmitter slots bound: what it
    takes to apply what the poll read (battery and clock, gain, output, both transmitters'
    status blocks, safety channel, pairing, back light, gain assist) into the models and,
    through the mirrors, into the slot records. */
static void receiver_status_apply_us (benchmark::State& state)
{
    SarnReceiverBus b;

    if (! b.bound)
    {
        state.SkipWithError ("no receiver with both transmitter slots");
        return;
    }

    double value = 0.0;

    for (auto _ : state)
    {
        value = medianPollApplyUs (*b.model, 40, [&b] (int i) {
            // Both transmitters' blocks change too, so both slots' records are written.
            b.rx->setBattery ((std::uint8_t) (20 + i % 50));
            b.rx->setRegister (4, { (std::uint8_t) (i % 8) });

            for (int n = 0; n < 2; ++n)
            {
                auto status = b.rx->getTransmitter (n);
                status.batteryLevel = (std::uint8_t) (10 + (i + n) % 60);
                b.rx->setTransmitter (n, status);
            }
        });
    }

    state.counters["value"] = value;
    state.SetLabel ("us");
}
BENCHMARK (receiver_status_apply_us)->Iterations (1);
