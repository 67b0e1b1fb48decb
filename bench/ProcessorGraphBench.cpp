#include "PaintTime.h"
#include "console/processing/MasterProcPopup.h"
#include "processors/AphexProcessing.h"
#include "processors/ProcessorGraphs.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One history step of the noise gate graph at 400 x 200 (133 samples) and the paint it asks
// for, as its timer runs while the page shows the gate.
static void noise_gate_graph_frame_us (benchmark::State& state)
{
    NoiseGateGraph graph (0xffbdff00u);
    graph.setSize (400, 200);
    graph.threshold.set (-30.0f);
    graph.hysteresis.set (0.4f);
    graph.active.set (true);
    graph.active.set (false);

    juce::Image image (juce::Image::ARGB, 400, 200, true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        // A level that swings across both lines, so the trace keeps changing colour.
        graph.level.set (std::pow (10.0f, (-55.0f + 45.0f * std::abs (std::sin ((float) runs * 0.08f))) / 20.0f));

        juce::Graphics g (image);
        const auto start = juce::Time::getHighResolutionTicks();
        graph.timerCallback();
        graph.paintEntireComponent (g, true);
        totalUs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (noise_gate_graph_frame_us)->Iterations (300);

//==============================================================================
// One frame of the streamer's processor page at 757 x 346 with the noise gate shown and its
// graph running: the plate, logo, power column, selector, panel and graph, as a history step
// repaints it.
static void processor_page_paint_us (benchmark::State& state)
{
    peers::SimulatedConsoleTree tree;
    auto system = juce::ValueTree (ConsoleIds::SYSTEM);
    system.setProperty (ConsoleIds::systemChannelSelected, 0, nullptr);
    tree.deviceTree.appendChild (system, nullptr);
    tree.receiveFullState();

    ChannelState channel, hosted;
    channel.noiseGate.set ({ 1, -40.0f, 10.0f, 0.08f, 0.2f, -40.0f, 0.5f });
    Property<int> sourceType { -1 };
    Property<bool> fixedHighPass { false };
    Property<ChannelProcessorType> selected { processorNone };
    GuiState eqModes;

    AphexProcessingPK page (&tree, sourceType, selected, channel, hosted, fixedHighPass, eqModes);
    page.setSize (757, 346);
    selected.set (processorNoiseGate);

    juce::Image image (juce::Image::ARGB, 757, 346, true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        page.noiseGateGraph.level.set (std::pow (10.0f, (-55.0f + 45.0f * std::abs (std::sin ((float) runs * 0.08f))) / 20.0f));

        juce::Graphics g (image);
        const auto start = juce::Time::getHighResolutionTicks();
        page.noiseGateGraph.timerCallback();
        page.paintEntireComponent (g, true);
        totalUs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6;
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (processor_page_paint_us)->Iterations (200);

//==============================================================================
// One frame of the master-processing dialog's 760 x 422 content with the Zazorudaz shown and
// switched on: the plate, header tabs, power column, selector, four knobs and the curve.
static void master_dialog_paint_us (benchmark::State& state)
{
    peers::SimulatedConsoleTree tree;
    auto master = juce::ValueTree (ConsoleIds::MASTERCHANNEL);
    master.setProperty (ConsoleIds::masterZazorudazOn, true, nullptr);
    master.setProperty (ConsoleIds::masterZazorudazThreshold, 0.5f, nullptr);
    tree.deviceTree.appendChild (master, nullptr);
    tree.receiveFullState();

    MasterChannelProperties record (&tree);
    MasterProcPopup popup (record);
    popup.setSize (MasterProcessors::contentWidth, MasterProcessors::contentHeight);
    auto& content = popup.getContent();

    juce::Image image (juce::Image::ARGB, MasterProcessors::contentWidth, MasterProcessors::contentHeight, true);
    bench::reportPaintMicroseconds (state, content, image);
}
BENCHMARK (master_dialog_paint_us)->Iterations (200);
