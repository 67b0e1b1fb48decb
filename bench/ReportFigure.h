#pragma once

#include <benchmark/benchmark.h>

namespace bench
{
    /** Reports a figure measured once, as the "value" counter that scripts/bench prints with
        its unit; a figure of 0 or below fails the benchmark, saying why. */
    inline void reportFigure (benchmark::State& state, double value, const char* unit, const char* whyNone)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (value);

        if (value <= 0.0)
            state.SkipWithError (whyNone);

        state.counters["value"] = value;
        state.SetLabel (unit);
    }

    /** Reports a count measured once, where 0 is a real figure (nothing happened that should
        not have); when the work it counts did not happen, the benchmark fails, saying why. */
    inline void reportCount (benchmark::State& state, double value, bool measured, const char* unit, const char* whyNone)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (value);

        if (! measured)
            state.SkipWithError (whyNone);

        state.counters["value"] = measured ? value : 0.0;
        state.SetLabel (unit);
    }
}
