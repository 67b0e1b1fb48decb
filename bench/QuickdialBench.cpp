#include "console/pads/PadsSipPage.h"
#include "model/ConsoleIds.h"
#include "model/SoundPads.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"

#include <benchmark/benchmark.h>

/** The quick-dial page of a main console's pad (16 phone-book entries mirrored directly): the
    console removes its last phone-book entry or adds it back, and the page builds its eight
    items afresh. The figure is the time from the console's change until the items stand, per
    change. */
static void quickdial_rebuild_ms (benchmark::State& state)
{
    namespace ids = ConsoleIds;
    peers::SimulatedConsoleTree console (peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30)));
    console.receiveFullState();
    VlSyncTypes::SoundPads pads (&console);
    Property<int> selectedPadIndex { 3 };
    PadsSipPage page (console, pads, selectedPadIndex);
    page.setSize (716, 560);
    console.settle();

    auto book = console.deviceTree.getChildWithName (ids::SIPPHONEBOOKARRAY);
    juce::ValueTree removed;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        if (removed.isValid())
        {
            book.appendChild (removed, nullptr);
            removed = {};
        }
        else
        {
            removed = book.getChild (book.getNumChildren() - 1);
            book.removeChild (removed, nullptr);
        }

        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        state.PauseTiming();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    if (page.getItems().size() != (size_t) PadsSipPage::numItems)
        state.SkipWithError ("the page did not build its eight items");

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (quickdial_rebuild_ms)->Iterations (200);
