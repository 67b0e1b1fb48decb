#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/SessionOnSimulatedBus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// A video window's key moving between two consoles held by the session, through the window's
// handle: its current-console model refers to the other console's model (the values that
// differ announced, here the show and every scene name, and the relays made again) and says
// it has moved. Nothing but the model's own announcements listens.
static void video_window_console_move_ms (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus bus;
    bus.start();
    auto& consoles = bus.session->getVideoConsoles();
    std::vector<DeviceUID> keys;

    for (const juce::String address : { "127.0.0.93", "127.0.0.94" })
    {
        consoles.getDiscovery().applyReplies (
            { { address, peers::VideoConsoleDiscoveryPeer::replyXml ("Bench " + address, "BENCH-" + address, "2.4.1"), QuenlorDevices::wifi } });
        const DeviceUID key { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };
        auto& model = consoles.findQuenlorInfo (key);
        model.showName.set ("Show " + address);

        for (size_t i = 0; i < model.scenes.size(); ++i)
            model.scenes[i].name.set (address + " " + juce::String ((int) i));

        keys.push_back (key);
    }

    if (&consoles.findQuenlorInfo (keys[0]) == &consoles.findQuenlorInfo (keys[1]))
    {
        state.SkipWithError ("the consoles were not placed in slots");
        return;
    }

    Property<DeviceUID> window { keys[0] };
    const VideoConsoleHandle console (*bus.session, window);
    auto& current = console.info();
    int moves = 0;
    sigslot::scoped_connection counting = console.moved().connect ([&moves] { ++moves; });
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 25; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            window.set (keys[(size_t) (round + 1) % 2]);
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    if (moves != 25 || current.showName.get() != consoles.findQuenlorInfo (window.get()).showName.get())
    {
        state.SkipWithError ("the current model did not follow the key");
        return;
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_window_console_move_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
