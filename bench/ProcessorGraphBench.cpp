#include "console/processors/ProcessorGraphs.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One history step of the noise gate graph at 400 x 200 (133 samples) and the paint it asks
// for, as its timer runs while the page shows the gate.
static void noise_gate_graph_frame_us (benchmark::State& state)
{
    NoiseGateGraph graph (0xffbdff00u);
    graph.setSize (400, 200);
    graph.threshold.set (-30.0f);
    graph.hysteresis.set (0.4f);
    graph.active.set (true);
    graph.active.set (false);

    juce::Image image (juce::Image::ARGB, 400, 200, true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        // A level that swings across both lines, so the trace keeps changing colour.
        graph.level.set (std::pow (10.0f, (-55.0f + 45.0f * std::abs (std::sin ((float) runs * 0.08f))) / 20.0f));

        juce::Graphics g (image);
        const auto start = juce::Time::getHighResolutionTicks();
        graph.timerCallback();
        graph.paintEntireComponent (g, true);
        totalUs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (noise_gate_graph_frame_us)->Iterations (300);
