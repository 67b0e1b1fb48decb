#include "console/setup/MicSelector.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"

#include <benchmark/benchmark.h>

#include <chrono>

/** One step of the microphone selector's scroll animation with the repaint it causes: the
    view moves, then the whole selector (twelve cards with their pictures) is painted into an
    image at the channel dialog's size. */
static void mic_selector_scroll_frame_us (benchmark::State& state)
{
    peers::SimulatedConsoleTree console { peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)) };
    console.receiveFullState();
    RadioProperties radio (&console);
    sigslot::signal_st<juce::Colour> colourSignal;
    Property<int> micType { 0 };

    MicSelector selector (&console, radio, colourSignal, micType);
    selector.setSize (560, 230);
    colourSignal (juce::Colour (0xffff7a00));

    juce::int64 now = 0;
    selector.clock = [&now] { return now; };

    juce::Image image (juce::Image::ARGB, 560, 230, true);
    double totalUs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        // Back and forth between the first and the last card, one 33 ms step at a time.
        if (! selector.isScrolling())
        {
            state.PauseTiming();
            micType.set (micType.get() == 10 ? 0 : 10);
            state.ResumeTiming();
        }

        now += MicSelector::scrollIntervalMs;
        const auto start = std::chrono::steady_clock::now();
        selector.timerCallback();
        juce::Graphics g (image);
        selector.paintEntireComponent (g, true);
        totalUs += std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
        ++runs;
    }

    state.counters["value"] = totalUs / (double) runs;
    state.SetLabel ("us");
}
BENCHMARK (mic_selector_scroll_frame_us)->Iterations (200);
