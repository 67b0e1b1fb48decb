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
}
