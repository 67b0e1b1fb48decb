// The composition layer of the picture on a template scene of ten used layers: the layout
// changes and the display builds its ten layer rectangles again.

#include "ReportFigure.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>
#include <vector>

static void composition_display_rebuild_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    const DeviceUID key { 0x7f000064, 32 };
    auto& layouts = s.session->getVideoConsoles().getDevice<QuenlorLayouts> (key);
    layouts.groups.resize (1);

    for (int t = 0; t < 2; ++t)
    {
        auto& layout = layouts.groups[0].layouts.emplace_back();

        for (int k = 0; k < 10; ++k)
        {
            QuenlorLayouts::LayoutRectangle r;
            r.left = 100 * k + t;
            r.scale = 0.25f;
            layout.rectangles.push_back (r);
        }
    }

    SceneEdit edit;

    for (int i = 0; i < 10; ++i)
        edit.scene.layers[(size_t) i].index.set (i);

    edit.scene.layout.set (0);
    Property<DeviceUID> selected { key };
    CompositionDisplay display (VideoConsoleHandle (*s.session, selected), edit);
    display.active.set (true);

    constexpr int warmUp = 10, rounds = 200;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        edit.scene.layout.set (1 - edit.scene.layout.get());
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    const auto built = display.getLayerDisplays().size();
    display.active.set (false);
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, built == 10 ? micros[micros.size() / 2] : 0.0, "us", "the layer displays were not rebuilt");
}
BENCHMARK (composition_display_rebuild_us)->Iterations (1);
