#pragma once

#include "app/CorvaneApplication.h"

#include <benchmark/benchmark.h>

/** For a benchmark that opens a window: true when no display can be opened, with the
    benchmark skipped and the reason given (JUCE's X11 code would crash instead), so that the
    benchmarks after it still run. scripts/bench gives them a virtual display. */
inline bool skippedWithoutDisplay (benchmark::State& state)
{
    if (CorvaneApplication::isDisplayAvailable())
        return false;

    state.SkipWithError ("needs a display to open its window (scripts/bench runs the benchmarks under Xvfb)");
    return true;
}
