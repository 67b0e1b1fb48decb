#include "SynchronisedStreamer.h"

#include "console/streamer/PlektraAudioSetup.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;
    using benchfixtures::SynchronisedStreamer;
}

/** One 10 ms tick of the streamer page's seven strips with no fader moved: each reads its two
    faders and the console record and writes nothing. Fails when the ticks sent the console
    anything. */
static void plektra_strips_idle_tick_us (benchmark::State& state)
{
    SynchronisedStreamer f;
    auto* page = f.root != nullptr ? f.root->getPlektraAudioSetup() : nullptr;

    if (! f.synchronised || page == nullptr)
    {
        state.SkipWithError ("the streamer console did not synchronise or has no audio setup page");
        return;
    }

    f.console->clearReceived();
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < PlektraAudioSetup::numStrips; ++i)
            page->strip (i).timerCallback();

        totalUs += (juce::Time::getMillisecondCounterHiRes() - start) * 1000.0;
        ++runs;
    }

    testsupport::runMessageLoopFor (200ms);

    if (! f.console->getReceivedChanges().empty())
        state.SkipWithError ("an idle tick sent the console a change");

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (plektra_strips_idle_tick_us)->Iterations (2000);
