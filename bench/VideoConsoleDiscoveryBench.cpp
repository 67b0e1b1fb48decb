#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// From the construction of the session (and its discovery) to a simulated console's slot
// reporting its link up, on the sandbox's loopback: the broadcast cycle (one send, eleven
// receive polls), the slot, the device object on the slot's model, the page's connect
// request, the TCP link and the four-request handshake.
static void video_discovery_to_connected_ms (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.67");
    peers::VideoConsoleDiscoveryPeer answers ("127.0.0.67");

    if (! console.start() || ! answers.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    const DeviceUID key { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 3; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            auto s = std::make_unique<testsupport::SessionOnSimulatedBus>();
            s->videoConsoles.discovery = {};   // every interface: inside the sandbox, lo
            s->start();
            auto& session = *s->session;

            if (! testsupport::runMessageLoopUntil ([&] { return session.findSessionInfo (key).uid == key; }, std::chrono::milliseconds (5000)))
            {
                state.SkipWithError ("the console was not found");
                return;
            }

            auto& found = session.findSessionInfo (key);
            found.video.connectRequested();

            if (! console.acceptClient (1000)
                || ! testsupport::runMessageLoopUntil ([&] { return found.video.oscLinkUp.get(); }, std::chrono::milliseconds (6000)))
            {
                state.SkipWithError ("the console was not connected");
                return;
            }

            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
            s.reset();
            console.closeClient();
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_discovery_to_connected_ms)->Iterations (1)->Unit (benchmark::kMillisecond);

// What a slot does to its console model when a console fills it and when it leaves: the reset
// to a new model's values, then the release (the same reset again and the cut of the pages'
// command slots). The console's object works on that model itself; nothing is bound. The
// model starts with changed values, so the first reset has values to restore.
static void video_mirror_bind_ms (benchmark::State& state)
{
    auto model = std::make_unique<QuenlorInfo>();
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 25; ++round)
        {
            model->showName.set ("Show " + juce::String (round));
            model->scenes[3].name.set ("Scene " + juce::String (round));
            const auto start = juce::Time::getMillisecondCounterHiRes();
            model->resetConsoleState();
            model->releaseConsole();
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_mirror_bind_ms)->Iterations (1)->Unit (benchmark::kMillisecond);

// A window's current-console model moving from one console's model to another's, as when its
// key moves: every member refers again and the values that differ are announced (here the
// show and every scene name), the relays of the commands and notices made again.
static void video_current_console_refer_ms (benchmark::State& state)
{
    auto a = std::make_unique<QuenlorInfo>();
    auto b = std::make_unique<QuenlorInfo>();
    auto current = std::make_unique<QuenlorInfo>();
    std::vector<sigslot::scoped_connection> relays;
    a->showName.set ("Show A");
    b->showName.set ("Show B");

    for (size_t i = 0; i < a->scenes.size(); ++i)
    {
        a->scenes[i].name.set ("A " + juce::String ((int) i));
        b->scenes[i].name.set ("B " + juce::String ((int) i));
    }

    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 25; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            current->referTo (round % 2 == 0 ? *a : *b, relays);
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    relays.clear();
    current->stopReferring();
    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_current_console_refer_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
