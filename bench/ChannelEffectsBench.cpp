#include "PaintTime.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include "console/processing/effects/ChannelEcho.h"
#include "console/processing/effects/ChannelReverb.h"
#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleIds.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A console tree with its selection and nine channels' effects nodes, each with values. */
    struct ChannelEffectsConsole
    {
        ChannelEffectsConsole()
        {
            namespace ids = ConsoleIds;
            auto& root = tree.deviceTree;
            root.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::systemChannelSelected, 0 } }), nullptr);

            for (int c = 0; c < 9; ++c)
            {
                juce::ValueTree node (ids::EFFECTS_PARAMETERS, { { ids::effectsIdx, c } });

                for (auto* id : { &ids::echoMix, &ids::echoDelay, &ids::echoDecay, &ids::echoLowCut, &ids::echoHighCut, &ids::reverbMix,
                                  &ids::reverbLowCut, &ids::reverbHighCut })
                    node.setProperty (*id, 0.1f * (float) (c + 1), nullptr);

                node.setProperty (ids::reverbModel, 0.2f * (float) (c % 5), nullptr);
                node.setProperty (ids::echoOn, c % 2 == 0, nullptr);
                node.setProperty (ids::reverbOn, c % 2 == 1, nullptr);
                root.appendChild (node, nullptr);
            }

            tree.receiveFullState();
            currentChannel = VlSyncTypes::makeCurrentChannel (&tree);
        }

        peers::SimulatedConsoleTree tree;
        std::unique_ptr<VlSyncTypes::CurrentChannel> currentChannel;
    };
}

/** Both channel effect editors following the console's selection to another channel: new
    echo and reverb sets, their listeners and every control shown again. */
static void channel_effects_rebind_ms (benchmark::State& state)
{
    ChannelEffectsConsole console;
    ChannelEcho echo (&console.tree, console.currentChannel.get());
    ChannelReverb reverb (&console.tree, console.currentChannel.get());
    echo.setSize (800, 300);
    reverb.setSize (800, 300);
    testsupport::drainMessageLoop();

    auto selection = console.tree.deviceNode (ConsoleIds::SYSTEM);
    double totalMs = 0.0;
    int runs = 0, channel = 0;

    for (auto _ : state)
    {
        channel = (channel + 1) % 9;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        // The console's change reaches the mirror at once; its listeners hear it as a message.
        selection.setProperty (ConsoleIds::systemChannelSelected, channel, nullptr);
        auto* messages = juce::MessageManager::getInstance();

        while (echo.getParameters()->index != channel || reverb.getParameters()->index != channel)
            messages->runDispatchLoopUntil (1);

        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;
        testsupport::drainMessageLoop();
    }

    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (channel_effects_rebind_ms)->Iterations (30);

/** One paint of the 800 x 300 channel echo editor into an image: header and body gradients,
    the title, the lever switch and five knobs with their labels. */
static void echo_editor_paint_us (benchmark::State& state)
{
    ChannelEffectsConsole console;
    ChannelEcho echo (&console.tree, console.currentChannel.get());
    echo.setSize (800, 300);
    testsupport::drainMessageLoop();

    juce::Image image (juce::Image::ARGB, 800, 300, true);
    bench::reportPaintMicroseconds (state, echo, image);
}
BENCHMARK (echo_editor_paint_us)->Iterations (200);
