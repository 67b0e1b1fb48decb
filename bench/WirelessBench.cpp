#include "ReportFigure.h"
#include "WirelessPollApply.h"
#include "devices/wireless/WLumo2.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
    /** A session with a LUMO II transmitter and receiver on the simulated bus. */
    struct WirelessBus : testsupport::SessionOnSimulatedBus
    {
        WirelessBus()
        {
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, "BENCH-TX" });
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "BENCH-RX" });
            start();
        }

        ~WirelessBus()
        {
            session.reset();
            tx.reset();
            rx.reset();
        }

        BaseSessionInfo& record (const peers::SimulatedWireless& peer)
        {
            const auto& spec = peer.getSpec();
            return session->findSessionInfo (makeDeviceUID (spec.productId, hashDeviceIdentity (spec.vendorId, spec.productId, spec.serialNumber)));
        }

        std::unique_ptr<peers::SimulatedWireless> tx, rx;
    };

    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    }
}

/** From a change of a slot record's setting (the pad) on the message thread to its packet
    reaching the device, which the model sends from its request thread: each change waits
    (up to two seconds) for its packet, and the median of the arrivals that came is reported. */
static void wireless_setting_to_device_ms (benchmark::State& state)
{
    WirelessBus b;
    auto& pad = b.record (*b.tx).wireless.padSetting;

    std::atomic<double> arrived { 0.0 };
    b.tx->setPacketListener ([&] (const peers::SimulatedWireless::Packet& p) {
        if (p.isParameterWrite() && p.bytes[0] == 14)
            arrived = p.timeMs;
    });

    std::vector<double> samples;

    for (int i = 0; i < 50; ++i)
    {
        arrived = 0.0;
        const auto before = juce::Time::getMillisecondCounterHiRes();
        pad.set ((juce::uint8) (pad.get() == 0 ? 1 : 0));

        if (testsupport::runMessageLoopUntil ([&] { return arrived.load() > 0.0; }, std::chrono::milliseconds (2000)))
            samples.push_back (arrived.load() - before);
    }

    b.tx->setPacketListener ({});
    bench::reportFigure (state, median (samples), "ms", "no write reached the transmitter");
}
BENCHMARK (wireless_setting_to_device_ms)->Iterations (1);

/** The message thread's share of one receiver poll: what it takes to apply what the poll read
    (battery and clock, gain, output and transmitters, back light) into the model and, through
    the mirror, into the slot record. */
static void wireless_poll_readback_us (benchmark::State& state)
{
    WirelessBus b;
    auto* model = dynamic_cast<WLumo2Rx*> (b.record (*b.rx).device.get());

    if (model == nullptr)
    {
        state.SkipWithError ("no receiver model");
        return;
    }

    model->active.set (false);
    double value = 0.0;

    for (auto _ : state)
    {
        value = medianPollApplyUs (*model, 40, [&b] (int i) {
            b.rx->setBattery ((std::uint8_t) (20 + i % 50));
            b.rx->setRegister (4, { (std::uint8_t) (i % 8) });
            b.rx->setRegister (6, { (std::uint8_t) (i % 2) });
        });
    }

    state.counters["value"] = value;
    state.SetLabel ("us");
}
BENCHMARK (wireless_poll_readback_us)->Iterations (1);
