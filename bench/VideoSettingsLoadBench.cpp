#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/model/QuenlorSettingsXml.h"
#include "support/QuenlorSettingsDocuments.h"

#include <benchmark/benchmark.h>

#include <memory>

// One load of a full settings document (6 inputs, 7 overlays, 4 NDI sources, 33 audio sources
// with 14 sends each) into a new model, as a console's first "/show" reply does.
static void video_settings_load_ms (benchmark::State& state)
{
    const auto text = testsupport::settingsdoc::fullDocument();
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto info = std::make_unique<QuenlorInfo>();
        state.ResumeTiming();

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto loaded = loadQuenlorSettingsXml (*info, text);
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        if (! loaded)
            state.SkipWithError ("the document did not load");

        state.PauseTiming();
        info.reset();
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / runs;
    state.SetLabel ("ms");
}
BENCHMARK (video_settings_load_ms)->Iterations (20);
