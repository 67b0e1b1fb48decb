#include "AllocationCounter.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "devices/videoconsole/osc/QuenlorOscMetersClient.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/audio/AudioProcessingWindow.h"
#include "videoconsole/ui/audio/MixerPanel.h"
#include "videoconsole/ui/audio/Strip.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

// One 33 ms meter tick of the video console's audio mixer with nine strips, the master meter
// and the source page open: the readings the console streamed are handed to the meters. The
// readings change every tick, as streamed ones do, so every meter takes a new level.
namespace mixerbench
{
    struct NineStripMixer
    {
        NineStripMixer()
        {
            bus.start();
            const juce::String address ("127.0.0.93");
            bus.session->getVideoConsoles().getDiscovery().applyReplies (
                { { address, peers::VideoConsoleDiscoveryPeer::replyXml ("Bench console", "BENCH-MIX", "2.4.1"), QuenlorDevices::wifi } });
            key = { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };

            auto& mirror = bus.session->getVideoConsoles().findQuenlorInfo (key);
            const int sources[] = { 0, 1, 3, 4, 5, 6, 9, 19, 20 };

            for (int place = 0; place < 9; ++place)
            {
                mirror.audioSources[(size_t) sources[place]].enabled.set (true);
                mirror.audioSources[(size_t) sources[place]].position.set (place);
            }

            panel = std::make_unique<MixerPanel> (VideoConsoleHandle (*bus.session, device), dialogues);
            panel->setSize (1145, 518);
            panel->active.set (true);
            device.set (key);
            panel->stopTimer();
            panel->processingOverlay->source.set (QuenlorTypes::AudioSourceType (3));
            panel->processingOverlay->mode.set (VLZephanAudioProcessingComponent::AudioSourceProcessing);

            for (auto& strip : panel->strips)
                shown += strip->isVisible() ? 1 : 0;
        }

        ~NineStripMixer()
        {
            device.set (noDeviceUID);
            panel.reset();
        }

        /** New readings for the tick, as the meter client stores them. */
        void stream (int tick)
        {
            auto& store = bus.session->getVideoConsoles().getDevice<QuenlorMetersClient> (key);
            const auto level = 0.05f + 0.09f * (float) (tick % 10);
            store.outputMeter.level1 = store.outputMeter.level2 = level;

            for (auto& reading : store.mixSourceMeters[0])
                reading.level1 = reading.level2 = reading.peak1 = reading.peak2 = level;

            for (auto& reading : store.sourceMeters)
                reading.level1 = reading.level2 = reading.peak1 = reading.peak2 = level;
        }

        testsupport::SessionOnSimulatedBus bus;
        DeviceUID key;
        Property<DeviceUID> device;
        VLZephanDialogues dialogues;
        std::unique_ptr<MixerPanel> panel;
        int shown = 0;
    };
}

static void mixer_meter_tick_us (benchmark::State& state)
{
    mixerbench::NineStripMixer f;

    if (f.shown != 9)
    {
        state.SkipWithError ("the mixer does not show nine strips");
        return;
    }

    std::vector<double> samples;
    int tick = 0;

    for (auto _ : state)
    {
        for (int batch = 0; batch < 50; ++batch)
        {
            std::chrono::duration<double, std::micro> took {};

            for (int i = 0; i < 100; ++i)
            {
                f.stream (tick++);
                const auto before = std::chrono::steady_clock::now();
                f.panel->timerCallback();
                took += std::chrono::steady_clock::now() - before;
            }

            samples.push_back (took.count() / 100.0);
        }
    }

    std::sort (samples.begin(), samples.end());
    state.counters["value"] = samples.empty() ? 0.0 : samples[samples.size() / 2];
    state.SetLabel ("us");
}
BENCHMARK (mixer_meter_tick_us)->Iterations (1);

/** The heap allocations of one such tick. */
static void mixer_meter_tick_allocs (benchmark::State& state)
{
    mixerbench::NineStripMixer f;

    if (f.shown != 9)
    {
        state.SkipWithError ("the mixer does not show nine strips");
        return;
    }

    f.stream (0);
    f.panel->timerCallback();
    std::size_t allocs = 0, ticks = 0;
    int tick = 1;

    for (auto _ : state)
    {
        f.stream (tick++);
        const auto before = bench::allocationCount();
        f.panel->timerCallback();
        allocs += bench::allocationCount() - before;
        ++ticks;
    }

    state.counters["value"] = (double) allocs / (double) ticks;
    state.SetLabel ("allocs");
}
BENCHMARK (mixer_meter_tick_allocs)->Iterations (1000);
