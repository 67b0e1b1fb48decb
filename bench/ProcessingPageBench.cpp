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

        // The change reaches the page as messages: the step ends once the page shows the new
        // channel and the messages posted by then are delivered (a fixed wait would be measured
        // instead of the page).
        auto* messages = juce::MessageManager::getInstance();
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 5000.0;
        const auto follows = [&] { return page->getChannel() != nullptr && page->getChannel()->channelDepth.getIndex() == channel; };

        while (! follows() && juce::Time::getMillisecondCounterHiRes() < deadline)
            messages->runDispatchLoopUntil (1);

        messages->runDispatchLoopUntil (1);
        juce::Graphics g (image);
        page->paintEntireComponent (g, true);
        totalMs += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e3;
        ++runs;

        if (page->getChannel() == nullptr || page->getChannel()->channelDepth.getIndex() != channel)
        {
            state.SkipWithError ("the page did not follow the channel");
            break;
        }
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (processing_page_channel_switch_ms)->Iterations (100);
