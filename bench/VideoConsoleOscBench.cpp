#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "peers/SimulatedVideoConsole.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace juce
{
    // The message loop's own step: dispatches what is pending, or waits in the event loop's
    // poll until something arrives. The application's loop runs exactly this; the tests'
    // runDispatchLoopUntil sleeps a whole millisecond whenever the queue is empty, which
    // would swamp a figure well under a millisecond.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

// From a change of a model value on the message thread to the console's answering report
// being applied to the model on the message thread, over loopback: the bridge's send, the
// framed TCP link both ways, the connection's reader, delivery and the receive routing.
static void video_osc_roundtrip_us (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.65");

    if (! console.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    // A console that confirms a new transition time by reporting its show's name.
    console.answer ("/show/transition_time", [] (const juce::OSCMessage& m) {
        return std::vector<juce::OSCMessage> {
            peers::SimulatedVideoConsole::message ("/show/name", { "Show " + m[0].getString() })
        };
    });

    auto remote = std::make_unique<QuenlorOscRemoteControl>();
    remote->setAddress ("Bench console", console.getAddress());

    if (! remote->connect() || ! console.acceptClient())
    {
        state.SkipWithError ("cannot connect");
        return;
    }

    juce::String expected;
    bool applied = false;
    auto watch = remote->model.showName.changed.connect ([&] (const juce::String& name) { applied = applied || name == expected; });

    constexpr int warmUp = 20, roundTrips = 400;
    std::vector<double> micros;
    int next = 1000;

    for (auto _ : state)
    {
        for (int i = 0; i < warmUp + roundTrips; ++i)
        {
            expected = "Show " + juce::String (next);
            applied = false;

            const auto start = juce::Time::getMillisecondCounterHiRes();
            remote->model.transitionTime.set (next++);

            while (! applied && juce::Time::getMillisecondCounterHiRes() - start < 5000.0)
                juce::dispatchNextMessageOnSystemQueue (false);

            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

            if (! applied)
            {
                state.SkipWithError ("the console's answer never arrived");
                return;
            }

            if (i >= warmUp)
                micros.push_back (elapsed * 1000.0);
        }
    }

    std::sort (micros.begin(), micros.end());
    state.counters["value"] = micros[micros.size() / 2];
    state.SetLabel ("us");
    remote->disconnect();
}
BENCHMARK (video_osc_roundtrip_us)->Iterations (1)->Unit (benchmark::kMillisecond);

// From the refresh request to the last message of the console's answering burst (its whole
// device, stream profile, scene, media and overlay state) applied to the model on the message
// thread, over loopback.
static void video_refresh_burst_ms (benchmark::State& state)
{
    peers::SimulatedVideoConsole console ("127.0.0.66");

    if (! console.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }

    console.setStreamProfiles ({ { "Main", "rtmp://127.0.0.1/live", "key-1", true }, { "Backup", "rtmp://127.0.0.1/b", "key-2", false } });

    auto remote = std::make_unique<QuenlorOscRemoteControl>();
    remote->setAddress ("Bench console", console.getAddress());

    if (! remote->connect() || ! console.acceptClient())
    {
        state.SkipWithError ("cannot connect");
        return;
    }

    const auto burstSize = console.stateBurst().size();
    size_t seen = 0;
    auto watch = remote->oscConnection.messageReceived.connect ([&] (const juce::OSCMessage&) { ++seen; });

    constexpr int rounds = 7;
    std::vector<double> millis;

    for (auto _ : state)
    {
        for (int i = 0; i < rounds; ++i)
        {
            seen = 0;
            const auto start = juce::Time::getMillisecondCounterHiRes();
            remote->model.deviceSettings.refresh();

            while (seen < burstSize && juce::Time::getMillisecondCounterHiRes() - start < 10000.0)
                juce::dispatchNextMessageOnSystemQueue (false);

            if (seen < burstSize)
            {
                state.SkipWithError ("the burst never arrived whole");
                return;
            }

            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.counters["messages"] = (double) burstSize;
    state.SetLabel ("ms");
    remote->disconnect();
}
BENCHMARK (video_refresh_burst_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
