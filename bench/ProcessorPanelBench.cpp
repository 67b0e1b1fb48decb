#include "PaintTime.h"
#include "processors/CompressorControls.h"

#include <benchmark/benchmark.h>

// One paint of the compressor panel at 400 x 300 (five knobs with their arcs, thumbs and
// labels) into an image, as the processor page repaints it while a knob turns.
static void processor_panel_paint_us (benchmark::State& state)
{
    ChannelState channel, hosted;
    Property<bool> hasProcessing { false }, inputSelected { false };

    CompressorParams p;
    p.mode = 2;
    p.enabled = 1;
    p.threshold = -20.0f;
    p.ratio = 3.0f;
    p.attack = 0.7f;
    p.release = 21.0f;
    p.makeUpGain = 3.0f;
    channel.compressor.set (p);

    CompressorControlsVL panel (channel, hosted, hasProcessing, inputSelected);
    panel.setSize (400, 300);

    juce::Image image (juce::Image::ARGB, 400, 300, true);
    bench::reportPaintMicroseconds (state, panel, image);
}
BENCHMARK (processor_panel_paint_us)->Iterations (200);
