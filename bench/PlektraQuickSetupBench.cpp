#include "SynchronisedStreamer.h"

#include "console/VLT2HomePanel.h"
#include "console/streamer/QuickSetupState.h"
#include "model/ConsoleIds.h"

#include <benchmark/benchmark.h>

namespace
{
    using benchfixtures::SynchronisedStreamer;
    using streamertest::quickSetupShows;
}

/** The console changes its mix preset: from the change on the console until the streamer's
    home page shows the new button, description and routing picture, painted once at
    1000 x 600. */
static void quick_setup_preset_switch_ms (benchmark::State& state)
{
    SynchronisedStreamer f;
    auto* home = f.root != nullptr ? dynamic_cast<VLT2HomePanelPlektra*> (f.root->getHomePage()) : nullptr;

    if (! f.synchronised || home == nullptr)
    {
        state.SkipWithError ("the streamer console did not synchronise or has no home page");
        return;
    }

    f.root->setSize (1000, 600);
    f.root->setVisible (true);
    home->setVisible (true);
    auto& quickSetup = home->getQuickSetup();
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto preset = runs % 4 == 3 ? -1 : (runs % 4) + 1;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.console->setProperty ({ ConsoleIds::AUDIO }, -1, ConsoleIds::activePlektraMixPreset, preset);

        const auto deadline = start + 5000.0;

        while (! quickSetupShows (quickSetup, preset) && juce::Time::getMillisecondCounterHiRes() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        if (! quickSetupShows (quickSetup, preset))
        {
            state.SkipWithError ("the quick setup did not follow the console's preset");
            return;
        }

        benchmark::DoNotOptimize (home->createComponentSnapshot (home->getLocalBounds(), true));
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (quick_setup_preset_switch_ms)->Iterations (40);
