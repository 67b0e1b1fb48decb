#include "console/calling/SIPWebJoin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

/** A 64-character join link turned into the QR code's drawable, as the hosting page and the
    host control make one for every code the console reports. */
static void qr_drawable_build_ms (benchmark::State& state)
{
    const auto link = SIPUtils::webJoinLink ("https://join.example.com/session", juce::String::repeatedString ("A1", 16));
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto drawable = SIPUtils::makeQrDrawable (link);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        benchmark::DoNotOptimize (drawable.get());
        ++runs;

        if (drawable == nullptr)
            state.SkipWithError ("the link did not fit a QR code");
    }

    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (qr_drawable_build_ms)->Iterations (50);
