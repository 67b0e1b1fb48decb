#include "console/processing/ProcessingPageHost.h"

#include <benchmark/benchmark.h>

// The console processing page following a channel change: the console selects another
// channel, the page rebuilds its channel record, rebinds its switches and lists and paints
// once (344 x 317, the dialog's processing area).
static void processing_page_channel_switch_ms (benchmark::State& state)
{
    processingpage::PageHost host;

    for (int c = 0; c < 9; ++c)
        host.tree.deviceNode (ConsoleIds::CHANNEL, c).setProperty (ConsoleIds::channelInputSource, c % 4, nullptr);

    testsupport::drainMessageLoop();
    auto page = host.makeConsolePage();
    juce::Image image (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto channel = (runs % 8) + 1;
        const auto start = juce::Time::getHighResolutionTicks();
        host.tree.deviceNode (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemChannelSelected, channel, nullptr);
        testsupport::drainMessageLoop();
        juce::Graphics g (image);
        page->paintEntireComponent (g, true);
        totalMs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e3;
        ++runs;

        if (page->getChannel() == nullptr)
            state.SkipWithError ("the page did not follow the channel");
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (processing_page_channel_switch_ms)->Iterations (100);
