#pragma once

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace bench
{
    /** Paints the component whole into the image at every iteration and reports the mean time
        of one paint in microseconds. */
    inline void reportPaintMicroseconds (benchmark::State& state, juce::Component& component, juce::Image& image)
    {
        double totalUs = 0.0;
        int runs = 0;

        for (auto _ : state)
        {
            juce::Graphics g (image);
            const auto start = juce::Time::getHighResolutionTicks();
            component.paintEntireComponent (g, true);
            totalUs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6;
            ++runs;
        }

        state.counters["value"] = totalUs / (double) runs;
        state.SetLabel ("us");
    }
}
