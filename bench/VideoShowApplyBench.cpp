#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/ShowDocuments.h"
#include "peers/SimulatedVideoConsole.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// From a full show document arriving at the remote control ("/show": 7 scenes of 10 layers,
// 7 media files, 25 stream profiles and every settings section) to showDocumentApplied: the
// parse, the show model, every bridge it reaches and the settings reader, with the link open
// to a console on loopback. Two shows that differ in every name take turns, so that each one
// changes the model.
static void video_show_apply_ms (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.70");

    if (! console.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    auto remote = std::make_unique<QuenlorOscRemoteControl>();
    remote->setAddress ("Bench console", console.getAddress());

    if (! remote->connect() || ! console.acceptClient())
    {
        state.SkipWithError ("cannot connect");
        return;
    }

    const auto first = peers::ShowDocument::full().toText();
    const auto second = first.replace ("name=\"Scene ", "name=\"Act ").replace ("name=\"Stream ", "name=\"Feed ").replace ("Media ", "Clip ").replace ("Camera ", "Input ");
    const juce::OSCMessage shows[] { peers::SimulatedVideoConsole::message ("/show", { first }),
                                     peers::SimulatedVideoConsole::message ("/show", { second }) };

    constexpr int warmUp = 2, runs = 20;
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int i = 0; i < warmUp + runs; ++i)
        {
            // A document that was refused would leave it as it was.
            remote->showDocumentApplied = false;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            remote->handleOscMessage (shows[i % 2]);
            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

            if (! remote->showDocumentApplied)
            {
                state.SkipWithError ("the show was not applied");
                return;
            }

            if (i >= warmUp)
                millis.push_back (elapsed);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
    remote->disconnect();
}
BENCHMARK (video_show_apply_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
