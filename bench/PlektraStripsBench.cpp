#include "SynchronisedConsole.h"

#include "console/streamer/PlektraAudioSetup.h"
#include "transport/sync/SyncMultiClient.h"

#include <benchmark/benchmark.h>

namespace
{
    using namespace std::chrono_literals;

    /** A synchronised streamer console, selected, and the console pages built for it. */
    struct SynchronisedStreamer : benchfixtures::SynchronisedConsole
    {
        SynchronisedStreamer() : SynchronisedConsole (options(), DeviceKind::streamerConsole)
        {
            engine->selectedDevice.set (key);
            root = std::make_unique<VlT2Settings> (*engine, session(), session().getSyncClient(), links());
            root->setSize (1000, 649);
            waitUntilQuiet();
        }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x38;
            o.serialNumber = "PLK-BENCH";
            return o;
        }

        /** Whatever the page sends when it is built leaves over a paced link: wait until
            nothing more arrives. */
        void waitUntilQuiet()
        {
            for (int round = 0; round < 100; ++round)
            {
                const auto before = console->getReceivedChanges().size();
                testsupport::runMessageLoopFor (150ms);

                if (console->isIdle() && console->getReceivedChanges().size() == before)
                    return;
            }
        }
    };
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
