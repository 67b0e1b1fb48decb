// The keying section with every engineering field shown: the scene builder moves the keyed
// input to another console input, whose keyer values all differ, and the section follows.

#include "ReportFigure.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"
#include "videoconsole/ui/sceneeditor/KeyingPanel.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"

#include <algorithm>
#include <vector>

static void keying_input_switch_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    // A console no slot holds: the session's stand-alone model, which reaches no console.
    const DeviceUID key { 0x7f000065, 32 };
    auto& model = s.session->getVideoConsoles().findQuenlorInfo (key);
    model.deviceSettings.updateMode.set (QuenlorTypes::developerUpdateMode);

    for (int i = 0; i < 2; ++i)
    {
        auto& input = model.videoInputs[(size_t) (1 + 2 * i)];
        input.keyMode.set (QuenlorTypes::keyModeChroma);
        input.keyAdvanced.set (true);
        input.chromaKeyLift.set (0.01f + 0.02f * (float) i);
        input.chromaKeyGain.set (10.0f + (float) i);
        input.chromaA.set (0.5f + (float) i);
        input.chromaBoxEdgeX.set (0.1f * (float) (i + 1));
        input.chromaHue.set (1.0f + (float) i);
        input.lumaKeyGain.set (2.0f + (float) i);
    }

    Property<DeviceUID> selectedDevice { key };
    KeyingState keying;
    std::vector<sigslot::scoped_connection> bindings;
    model.videoInputs[1].bindTo (keying.input, &bindings);

    VLZephanDialogues dialogues;
    KeyingPanel panel (VideoConsoleHandle (*s.session, selectedDevice), dialogues, keying);
    panel.setSize (260, 1371);
    panel.active.set (true);

    constexpr int warmUp = 10, rounds = 200;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        bindings.clear();
        model.videoInputs[i % 2 == 0 ? 3 : 1].bindTo (keying.input, &bindings);
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    const auto followed = panel.preferredHeight.get() == 1371 && keying.input.index.get() == 1;
    panel.active.set (false);
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, followed ? micros[micros.size() / 2] : 0.0, "us", "the section did not follow the input");
}
BENCHMARK (keying_input_switch_us)->Iterations (1);
