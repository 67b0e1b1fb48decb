#include "ReportFigure.h"
#include "support/MouseEvents.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"

#include <algorithm>
#include <vector>

// One drag step of a layer's bottom-right corner handle among nine other layers: the snap
// against them and the canvas centre, the transform written (the positioner and the handles
// follow it), the guide path built, and the editor painted into a 960 x 540 picture as the
// preview shows it. Two offsets take turns, so every step really moves the corner.
static void transform_drag_step_us (benchmark::State& state)
{
    TransformEditor editor (0);
    QuenlorTypes::TransformInfo layer;
    layer.target = { 300, 200, 640, 360 };
    editor.transform = layer;

    std::vector<juce::Rectangle<int>> others;

    for (int i = 0; i < 9; ++i)
        others.push_back ({ 40 + (i % 3) * 620, 60 + (i / 3) * 340, 400, 225 });

    editor.snapTargets = others;
    editor.shown = true;

    auto& corner = editor.getScaler (7);
    const juce::Point<int> press { 6, 6 };
    corner.mouseDown (testsupport::dragEventAt (corner, press, press));

    juce::Image picture (juce::Image::ARGB, 960, 540, true);
    constexpr int warmUp = 20, steps = 400;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + steps; ++i)
    {
        const auto offset = i % 2 == 0 ? juce::Point<int> (120, 70) : juce::Point<int> (132, 74);
        const auto start = juce::Time::getHighResolutionTicks();

        corner.mouseDrag (testsupport::dragEventAt (corner, press, press + offset));
        {
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (0.5f));
            editor.paintEntireComponent (g, false);
        }

        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    corner.mouseUp (testsupport::dragEventAt (corner, press, press));
    std::sort (micros.begin(), micros.end());
    const auto moved = editor.transform.get().target != layer.target;
    bench::reportFigure (state, moved ? micros[micros.size() / 2] : 0.0, "us", "the corner did not move the layer");
}
BENCHMARK (transform_drag_step_us)->Iterations (1);
