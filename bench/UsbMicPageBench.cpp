#include "AllocationCounter.h"

#include "engine/session/MicrophoneHandle.h"
#include "support/MessageLoop.h"
#include "support/MicrophoneSession.h"

#include "usbmic/YdMicroSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
    /** The YD-Micro page bound to a simulated YD-Micro, its timer stopped so the benchmark
        drives the ticks. */
    struct BoundYdMicroPage
    {
        BoundYdMicroPage()
        {
            mic = s.plugMicrophone (35, { 1, 2, 3 }, "BENCH-YD");
            s.start();
            key = s.keyOf (*mic);
            admitted = testsupport::runMessageLoopUntil ([&] { return s.session->findSessionInfo (key).uid == key; });
            page = std::make_unique<YdMicroSettings> (MicrophoneHandle { *s.session });
            page->setSize (600, 112);
            page->deviceUid.set (key);
            page->stopTimer();

            auto& r = s.session->findDeviceSessionInfo (key);

            for (auto* level : { &r.microphone.endpointVolume[0].level, &r.microphone.endpointVolume[1].level })
                watches.emplace_back (level->changed.connect ([this] (float) { ++writes; }));

            watches.emplace_back (r.microphone.inputLevel[0].level.changed.connect ([this] (juce::uint8) { ++writes; }));
        }

        ~BoundYdMicroPage() { page.reset(); }

        testsupport::MicrophoneSession s;
        std::unique_ptr<peers::SimulatedUsbMicrophone> mic;
        DeviceUID key;
        bool admitted = false;
        std::unique_ptr<YdMicroSettings> page;
        std::vector<sigslot::scoped_connection> watches;
        int writes = 0;
    };
}

/** One 25 ms commit tick of the YD-Micro page with nothing moved: three slider positions
    compared with three stored values. */
static void ydmicro_commit_tick_us (benchmark::State& state)
{
    BoundYdMicroPage f;

    if (! f.admitted)
    {
        state.SkipWithError ("the YD-Micro was not admitted");
        return;
    }

    // Ticks are far shorter than the clock's resolution: time batches of them.
    std::vector<double> samples;

    for (auto _ : state)
    {
        for (int batch = 0; batch < 50; ++batch)
        {
            const auto before = std::chrono::steady_clock::now();

            for (int i = 0; i < 1000; ++i)
                f.page->timerCallback();

            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - before;
            samples.push_back (took.count() / 1000.0);
        }
    }

    if (f.writes != 0)
        state.SkipWithError ("a tick with nothing moved wrote to the record");

    std::sort (samples.begin(), samples.end());
    state.counters["value"] = samples.empty() ? 0.0 : samples[samples.size() / 2];
    state.SetLabel ("us");
}
BENCHMARK (ydmicro_commit_tick_us)->Iterations (1);

/** The heap allocations of one such tick. */
static void ydmicro_commit_tick_allocs (benchmark::State& state)
{
    BoundYdMicroPage f;

    if (! f.admitted)
    {
        state.SkipWithError ("the YD-Micro was not admitted");
        return;
    }

    f.page->timerCallback();
    std::size_t allocs = 0, ticks = 0;

    for (auto _ : state)
    {
        const auto before = bench::allocationCount();
        f.page->timerCallback();
        allocs += bench::allocationCount() - before;
        ++ticks;
    }

    if (f.writes != 0)
        state.SkipWithError ("a tick with nothing moved wrote to the record");

    state.counters["value"] = (double) allocs / (double) ticks;
    state.SetLabel ("allocs");
}
BENCHMARK (ydmicro_commit_tick_allocs)->Iterations (1000);
