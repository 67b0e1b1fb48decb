#include "PaintTime.h"
#include "processors/AphexTonePanels.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <benchmark/benchmark.h>

// One paint of the video console's equaliser panel at its full size (graph with three bands
// on, band strip, nine knobs of which six show) into an image, as the processing window
// repaints it while a knob turns.
static void aphex_eq_panel_paint_us (benchmark::State& state)
{
    AphexEQPanel panel (getFont (16.0f, false));
    panel.setSize (620, 280);
    panel.parameters.on.set (true);
    panel.parameters.lowOn.set (true);
    panel.parameters.midOn.set (true);
    panel.parameters.highOn.set (true);
    panel.parameters.lowGain.set (4.0f);
    panel.parameters.midGain.set (-6.0f);
    panel.parameters.highGain.set (3.0f);
    panel.shown.set (true);

    juce::Image image (juce::Image::ARGB, 620, 280, true);
    bench::reportPaintMicroseconds (state, panel, image);
}
BENCHMARK (aphex_eq_panel_paint_us)->Iterations (200);
