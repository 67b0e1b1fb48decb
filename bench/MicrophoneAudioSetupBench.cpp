#include "engine/session/MicrophoneHandle.h"
#include "support/MessageLoop.h"
#include "support/MicrophoneSession.h"

#include "usbmic/audiosetup/AudioSetupComponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

/** One 50 ms tick of the microphone audio setup in its basic view with nothing moved: three
    knob values truncated and compared with the record, nothing written. */
static void audio_setup_tick_us (benchmark::State& state)
{
    testsupport::MicrophoneSession s;
    auto mic = s.plugMicrophone (74, { 1, 2, 3 }, "BENCH-TALVO");
    s.start();
    const auto key = s.keyOf (*mic);

    if (! testsupport::runMessageLoopUntil ([&] { return s.session->findSessionInfo (key).uid == key; }))
    {
        state.SkipWithError ("the Talvo USB was not admitted");
        return;
    }

    Property<bool> shown { false };
    Property<DeviceUID> selected { key };
    auto panel = std::make_unique<AudioSetupComponent> (MicrophoneHandle { *s.session }, shown, selected);
    panel->setSize (780, 422);
    shown.set (true);
    testsupport::drainMessageLoop();

    auto& voice = s.session->findDeviceSessionInfo (key).microphone.depthSparklePunch;
    int writes = 0;
    std::vector<sigslot::scoped_connection> watches;

    for (auto* value : { &voice.depth, &voice.sparkle, &voice.punch })
        watches.emplace_back (value->changed.connect ([&writes] (juce::uint8) { ++writes; }));

    // Ticks are far shorter than the clock's resolution: time batches of them.
    std::vector<double> samples;

    for (auto _ : state)
    {
        for (int batch = 0; batch < 50; ++batch)
        {
            const auto before = std::chrono::steady_clock::now();

            for (int i = 0; i < 1000; ++i)
                panel->timerCallback();

            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - before;
            samples.push_back (took.count() / 1000.0);
        }
    }

    if (writes != 0)
        state.SkipWithError ("a tick with nothing moved wrote to the record");

    watches.clear();
    shown.set (false);
    panel.reset();

    std::sort (samples.begin(), samples.end());
    state.counters["value"] = samples.empty() ? 0.0 : samples[samples.size() / 2];
    state.SetLabel ("us");
}
BENCHMARK (audio_setup_tick_us)->Iterations (1);
