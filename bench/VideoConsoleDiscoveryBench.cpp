#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "peers/VideoConsoleSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// From the construction of discovery to a simulated console's device object reporting
// isConnected, on the sandbox's loopback: the broadcast cycle (one send, eleven receive polls),
// the device object and its mirror binding, the TCP link and the four-request handshake.
static void video_discovery_to_connected_ms (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.67");
    peers::VideoConsoleDiscoveryPeer answers ("127.0.0.67");

    if (! console.start() || ! answers.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    const auto key = QuenlorDevices::parseIPv4 (console.getAddress());
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 3; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            auto discovery = std::make_unique<QuenlorDevices>();
            auto session = std::make_unique<peers::VideoConsoleSession> (*discovery);

            if (! testsupport::runMessageLoopUntil ([&] { return session->deviceOf (key) != nullptr; }, std::chrono::milliseconds (5000))
                || ! console.acceptClient (1000)
                || ! testsupport::runMessageLoopUntil ([&] { return session->slotOf (key)->connected.get(); }, std::chrono::milliseconds (6000)))
            {
                state.SkipWithError ("the console was not connected");
                return;
            }

            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
            session.reset();
            discovery.reset();
            console.closeClient();
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_discovery_to_connected_ms)->Iterations (1)->Unit (benchmark::kMillisecond);

// bindTo and unbindFrom of a device model with a mirror model, both with default values.
static void video_mirror_bind_ms (benchmark::State& state)
{
    auto device = std::make_unique<QuenlorInfo>();
    auto mirror = std::make_unique<QuenlorInfo>();
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 25; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            device->bindTo (*mirror);
            device->unbindFrom (*mirror);
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_mirror_bind_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
