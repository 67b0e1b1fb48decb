// The composition section of a five-layer custom scene: the console moves one layer to another
// index and the section builds its five rows again (sources, presets, selection, layout).

#include "ReportFigure.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/sceneeditor/CompositionPanel.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"

#include <algorithm>
#include <vector>

static void composition_rows_rebuild_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    // A console no slot holds: the session's stand-alone model, which reaches no console.
    const DeviceUID key { 0x7f000064, 32 };
    auto& model = s.session->getVideoConsoles().findQuenlorInfo (key);

    for (int i = 0; i < 6; ++i)
        model.videoInputs[(size_t) i].name.set ("Camera " + juce::String (i + 1));

    SceneEdit edit;
    auto& layers = edit.scene.layers;

    for (int i = 0; i < 5; ++i)
    {
        layers[(size_t) i].index.set (i);
        layers[(size_t) i].source.set (MultiLayerSource (1, i, {}));
    }

    edit.sceneIndex.set (1);
    VLZephanDialogues dialogues;
    Property<DeviceUID> selected { key };
    CompositionPanel panel (VideoConsoleHandle (*s.session, selected), edit, dialogues);
    panel.setSize (260, 600);
    panel.active.set (true);

    constexpr int warmUp = 10, rounds = 200;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        layers[4].index.set (i % 2 == 0 ? 5 : 4);
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);

        // The replaced rows are deleted on the next turn of the message loop.
        if (i % 20 == 0)
            testsupport::drainMessageLoop();
    }

    const auto rows = panel.getLayerButtons().size();
    panel.active.set (false);
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, rows == 5 ? micros[micros.size() / 2] : 0.0, "us", "the rows were not rebuilt");
}
BENCHMARK (composition_rows_rebuild_us)->Iterations (1);
