#include "AllocationCounter.h"

#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "devices/videoconsole/model/QuenlorInfo.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    // The session's 32 mirrors, the default model and one console's own.
    constexpr int modelsInUse = 34;

    std::vector<std::unique_ptr<QuenlorInfo>> buildModels()
    {
        std::vector<std::unique_ptr<QuenlorInfo>> models;
        models.reserve (modelsInUse);

        for (int i = 0; i < modelsInUse; ++i)
            models.push_back (std::make_unique<QuenlorInfo>());

        return models;
    }
}

static void video_models_34_construct_ms (benchmark::State& state)
{
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto models = buildModels();
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        models.clear();
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / runs;
    state.SetLabel ("ms");
}
BENCHMARK (video_models_34_construct_ms)->Iterations (10);

static void video_models_34_mb (benchmark::State& state)
{
    std::size_t bytes = 0;

    for (auto _ : state)
    {
        // Every byte asked of the heap while the models are built, the models themselves
        // included (they live on the heap, as they always do).
        const auto before = bench::allocatedBytes();
        auto models = buildModels();
        bytes = bench::allocatedBytes() - before;
        benchmark::DoNotOptimize (models.data());
    }

    state.counters["value"] = (double) bytes / 1.0e6;
    state.SetLabel ("MB");
}
BENCHMARK (video_models_34_mb)->Iterations (1);

// Parsing a layout catalogue of 4,000 rectangles (about 48 KB, as the console may send at
// every handshake on the message thread), icons included. Median of nine.
static void pip_layouts_parse_4000_ms (benchmark::State& state)
{
    juce::MemoryOutputStream xml;
    xml << "<Layouts><LayoutGroup name=\"Many\"><Layout>";

    for (int i = 0; i < 4000; ++i)
        xml << "<Rectangle left=\"" << (i * 37) % 1900 << "\" top=\"" << (i * 11) % 1000 << "\" scale=\"10\" iconColour=\""
            << (i % 2 == 0 ? "zorvGreen" : "orange") << "\"/>";

    xml << "</Layout></LayoutGroup></Layouts>";
    const auto text = xml.toString();
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 9; ++round)
        {
            QuenlorLayouts layouts;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            layouts.parseLayouts (text);
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
            benchmark::DoNotOptimize (layouts.groups);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (pip_layouts_parse_4000_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
