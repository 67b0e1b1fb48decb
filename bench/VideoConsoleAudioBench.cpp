#include "AllocationCounter.h"

#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/SimulatedVideoConsole.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace juce
{
    // The message loop's own step (see VideoConsoleOscBench.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Sends nothing anywhere. */
    struct NoConnection final : public Osc::Connection
    {
        bool send (const juce::OSCMessage&) override { return false; }
        bool send (const juce::OSCBundle&) override { return false; }
    };
}

// Building one console's audio bridges (33 sources with their sends and processing, the
// master, the audio settings) on a model that already exists.
static void video_audio_bridges_construct_ms (benchmark::State& state)
{
    auto model = std::make_unique<QuenlorInfo>();
    NoConnection connection;
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int round = 0; round < 15; ++round)
        {
            const auto start = juce::Time::getMillisecondCounterHiRes();
            auto audio = std::make_unique<QuenlorAudioOscBridges> (*model, connection);
            auto settings = std::make_unique<QuenlorAudioSettingsBridges> (model->audioSettings, connection);
            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (video_audio_bridges_construct_ms)->Iterations (1)->Unit (benchmark::kMillisecond);

// The heap one console's audio bridges hold while they live (their connections to the model's
// signals included).
static void video_audio_bridges_heap_kb (benchmark::State& state)
{
    auto model = std::make_unique<QuenlorInfo>();
    NoConnection connection;
    double kb = 0;

    for (auto _ : state)
    {
        const auto before = bench::liveHeapBytes();
        auto audio = std::make_unique<QuenlorAudioOscBridges> (*model, connection);
        auto settings = std::make_unique<QuenlorAudioSettingsBridges> (model->audioSettings, connection);
        kb = (double) (bench::liveHeapBytes() - before) / 1024.0;
    }

    state.counters["value"] = kb;
    state.SetLabel ("kB");
}
BENCHMARK (video_audio_bridges_heap_kb)->Iterations (1)->Unit (benchmark::kMillisecond);

// Console audio reports over loopback applied to the model the pages use: a burst of
// reports in both forms across sources, sends and processing, from the first write to the
// last message applied on the message thread.
static void video_audio_osc_apply_msgs_per_s (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.68");

    if (! console.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    auto mirror = std::make_unique<QuenlorInfo>();
    auto remote = std::make_unique<QuenlorOscRemoteControl> (mirror.get());
    remote->setAddress ("Bench console", console.getAddress());

    if (! remote->connect() || ! console.acceptClient())
    {
        state.SkipWithError ("cannot connect");
        return;
    }

    using C = peers::SimulatedVideoConsole;
    std::vector<juce::OSCMessage> burst;

    for (int round = 0; round < 4; ++round)
    {
        for (int s = 1; s <= 33; ++s)
        {
            const auto n = juce::String (s);
            const auto v = round * 100 + s;
            burst.push_back (C::message ("/audioSource/" + n + "/level", { v }));
            burst.push_back (C::message ("/submix/phones1/" + n + "/level", { (float) v / 1000.0f }));
            burst.push_back (C::message ("/audioProcessing/" + n + "/eq/low_gain", { (float) v / 10.0f }));
            burst.push_back (C::toArgumentForm (C::message ("/audioProcessing/" + n + "/comp/threshold", { -(float) v / 10.0f })));
            burst.push_back (C::toArgumentForm (C::message ("/submix/monitor/" + n + "/mute", { v % 2 })));
        }
    }

    size_t seen = 0;
    auto watch = remote->oscConnection.messageReceived.connect ([&] (const juce::OSCMessage&) { ++seen; });
    std::vector<double> rates;

    for (auto _ : state)
    {
        for (int i = 0; i < 5; ++i)
        {
            seen = 0;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            console.sendBurst (burst);

            while (seen < burst.size() && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
                juce::dispatchNextMessageOnSystemQueue (false);

            if (seen < burst.size())
            {
                state.SkipWithError ("the burst never arrived whole");
                return;
            }

            rates.push_back ((double) burst.size() / ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0));
        }
    }

    std::sort (rates.begin(), rates.end());
    state.counters["value"] = rates[rates.size() / 2];
    state.counters["messages"] = (double) burst.size();
    state.SetLabel ("msgs/s");
    remote->disconnect();
}
BENCHMARK (video_audio_osc_apply_msgs_per_s)->Iterations (1)->Unit (benchmark::kMillisecond);
