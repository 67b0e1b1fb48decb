#include "console/calling/SIPFaderAssign.h"
#include "model/ConsoleIds.h"
#include "peers/BridgedConsoleSources.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <chrono>

/** The main console's fader assignment page taking in one full synchronisation in which every
    channel's source and every input's mode has changed: all nine tiles choose their pictures
    again. */
static void fader_assign_full_sync_ms (benchmark::State& state)
{
    peers::SimulatedConsoleTree console { peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)) };
    console.receiveFullState();
    // The slot's source records, kept in step with the tree as the console model keeps them.
    peers::BridgedConsoleSources sources { console };
    SIPUtils::SIPConfigNavigation navigation;
    Property<int> selectedSlot { 1 };
    sigslot::signal_st<bool> visibilityRequest;
    sigslot::signal_st<int> channelRequest;
    SIPFaderAssignVLT2 page (&console, sources.mixer.channels, navigation, selectedSlot, visibilityRequest, channelRequest);
    page.setSize (740, 333);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto shift = runs % 2 == 0 ? 7 : 0;

        for (int c = 0; c < 9; ++c)
            console.deviceNode (ConsoleIds::CHANNEL, c).setProperty (ConsoleIds::channelInputSource, (c + shift) % 19, nullptr);

        for (int s = 0; s < 19; ++s)
            console.deviceNode (ConsoleIds::INPUTSOURCE, s).setProperty (ConsoleIds::inputType, (s + runs) % 4, nullptr);

        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        console.receiveFullState();

        // The tiles hear the tree through the properties' asynchronous delivery.
        auto allShown = [&] {
            for (int c = 0; c < 9; ++c)
            {
                const auto source = (c + shift) % 19;
                const auto expected = source <= 6 ? "mode-" + juce::String ((source + runs) % 4) : "source-" + juce::String (source);

                if (page.getTile (c).getMainIconName() != expected)
                    return false;
            }

            return true;
        };

        const auto deadline = start + std::chrono::seconds (5);

        while (! allShown())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                state.SkipWithError ("the tiles never showed the synchronised sources");
                return;
            }

            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        ++runs;
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (fader_assign_full_sync_ms)->Iterations (20);
