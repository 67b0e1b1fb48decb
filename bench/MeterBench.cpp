#include "ui/toolkit/widgets/MeterComponent.h"

#include <benchmark/benchmark.h>

namespace
{
    // One frame of a stereo strip meter as the mixer pages feed it: new levels and peaks,
    // then the meter painted into an image the size of the strip.
    void meter_paint_us (benchmark::State& state)
    {
        MeterComponent meter (MeterComponent::vertical);
        auto colours = meter.colours.value;
        colours.background = juce::Colour (0xff171717u);
        meter.colours.set (colours);
        meter.rangeDb.set ({ -60.0f, 6.0f });
        meter.barGap.set (2);
        meter.isStereo.set (true);
        meter.setSize (30, 300);

        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        int frame = 0;

        for (auto _ : state)
        {
            const auto phase = (float) (frame++ % 64) / 64.0f;
            meter.setLevels ({ 0.05f + 0.9f * phase, 0.9f - 0.8f * phase });
            meter.setNormalisedLevels ({ 0.1f + 0.9f * phase, 0.95f - 0.8f * phase });

            juce::Graphics g (image);
            meter.paint (g);
            benchmark::DoNotOptimize (image.getPixelAt (15, 150));
        }
    }
}

BENCHMARK (meter_paint_us)->Unit (benchmark::kMicrosecond);
