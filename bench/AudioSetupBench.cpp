#include "console/setup/AudioSetupPanel.h"
#include "model/ConsoleIds.h"
#include "peers/BridgedConsoleSources.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
    /** A main console's whole tree, mirrored as after its full synchronisation: channel c
        takes source c (a pair on channel 4), the call row is on. */
    struct SynchronisedMainConsoleTree
    {
        SynchronisedMainConsoleTree()
        {
            for (int c = 0; c < 9; ++c)
                console.deviceNode (ConsoleIds::CHANNEL, c).setProperty (ConsoleIds::channelInputSource, c, nullptr);

            console.deviceNode (ConsoleIds::SYSTEM).setProperty (ConsoleIds::systemFirmwareVersion, "1.6.0", nullptr);
            console.receiveFullState();
            bridged = std::make_unique<peers::BridgedConsoleSources> (console);
        }

        MixerRecords<19, 9>& mixer() { return bridged->mixer; }

        peers::SimulatedConsoleTree console { peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)) };
        DeviceStateProperties output { &console };
        Property<bool> pagesAccessible { true };
        sigslot::signal_st<int> channelConfigRequested;
        // The slot's source records, kept in step with the tree as the console model's
        // bridges keep them: the page works on these.
        std::unique_ptr<peers::BridgedConsoleSources> bridged;
    };

    double msSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
    }
}

/** The main console's audio setup page built on a synchronised tree: strips, tiles, pairs,
    link buttons, the colour chooser and the dialog, with their records and listeners. */
static void audio_setup_build_ms (benchmark::State& state)
{
    SynchronisedMainConsoleTree tree;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto page = std::make_unique<AudioSetupPanelVLT2> (&tree.console, tree.mixer().channels, tree.pagesAccessible, tree.output, tree.channelConfigRequested);
        page->setSize (1000, 600);
        totalMs += msSince (start);
        ++runs;

        state.PauseTiming();
        page.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (audio_setup_build_ms)->Iterations (20);

/** One paint of the whole page at 1000 x 600 into an image, every child included. */
static void audio_setup_paint_ms (benchmark::State& state)
{
    SynchronisedMainConsoleTree tree;
    AudioSetupPanelVLT2 page (&tree.console, tree.mixer().channels, tree.pagesAccessible, tree.output, tree.channelConfigRequested);
    page.setSize (1000, 600);

    juce::Image image (juce::Image::ARGB, 1000, 600, true);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        juce::Graphics g (image);
        const auto start = std::chrono::steady_clock::now();
        page.paintEntireComponent (g, true);
        totalMs += msSince (start);
        ++runs;
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (audio_setup_paint_ms)->Iterations (50);
