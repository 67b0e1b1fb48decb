#include "SynchronisedStreamer.h"

#include "console/streamer/PlektraConfigPopup.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "model/ConsoleArrays.h"

#include <benchmark/benchmark.h>

/** The streamer's channel configuration pop-up opens on a synchronised console: from the
    set-up request (the configured channel set) until it is shown and painted once at
    1280 x 800; it closes again between runs. */
static void plektra_config_open_ms (benchmark::State& state)
{
    benchfixtures::SynchronisedStreamer f;

    if (! f.synchronised)
    {
        state.SkipWithError ("the streamer console did not synchronise");
        return;
    }

    auto& client = f.session().getSyncClient();
    sigslot::signal_st<int> channelSelected;
    CorvanePropertyEngine properties (client, f.session(), f.engine->selectedDevice, channelSelected);
    Property<bool> pagesAccessible { true };
    PlektraConfigPopup popup (PlektraConfigInputs::of (&client, f.streamerConfigIndex, properties, *f.engine->radio, *f.engine->fxPresets),
                              pagesAccessible, properties.hostedKnownProduct);
    juce::Component host;
    host.setSize (1280, 800);
    host.addChildComponent (popup);
    popup.setBounds (host.getLocalBounds());
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        f.streamerConfigIndex.set (runs % 3);
        benchmark::DoNotOptimize (host.createComponentSnapshot (host.getLocalBounds(), true));
        totalMs += juce::Time::getMillisecondCounterHiRes() - start;
        ++runs;

        if (! popup.isVisible() || pagesAccessible.get())
        {
            state.SkipWithError ("the pop-up did not open");
            return;
        }

        state.PauseTiming();
        f.streamerConfigIndex.set (-1);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) juce::jmax (1, runs);
    state.SetLabel ("ms");
}
BENCHMARK (plektra_config_open_ms)->Iterations (30);
