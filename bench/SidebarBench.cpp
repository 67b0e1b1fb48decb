#include "peers/ShellOnSimulatedBus.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Ten connected devices of kinds whose tiles carry pictures and badges. */
    void fillTenDevices (peers::ShellOnSimulatedBus& f)
    {
        const int kinds[] = { 5, 6, 7, 8, 10, 11, 13, 14, 19, 24 };
        int id = 1000;

        for (auto kind : kinds)
        {
            f.fillSlot ({ id, kind }, {}, "BENCH-" + juce::String (id)).wireless.batteryLevel.set (70);
            ++id;
        }
    }
}

// One rebuild of the sidebar's list of ten tiles, their pictures parsed afresh.
static void sidebar_rebuild_ms (benchmark::State& state)
{
    peers::ShellOnSimulatedBus f;
    f.start();
    fillTenDevices (f);
    DeviceListPanel list (f.sources());

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        list.rebuild();
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;
    }

    if (list.getTiles().size() != 10)
        state.SkipWithError ("the list does not hold ten tiles");

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (sidebar_rebuild_ms)->Iterations (30);
