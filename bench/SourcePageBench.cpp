#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/audio/SourcePanel.h"
#include "videoconsole/ui/kit/VLZephanDialogues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Moving the video console's source page from one source to the next, as the processing
// window's arrows do: the page and its processing area drop every binding to the old source
// record (panels, follows, meter subscription) and bind the new one. The sources cycle through
// every kind the page shows (combo, wireless paired, Bluetooth, hosted USB, HDMI, linked).
static void source_page_rebind_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus bus;
    bus.start();
    const juce::String address ("127.0.0.91");
    bus.session->getVideoConsoles().getDiscovery().applyReplies (
        { { address, peers::VideoConsoleDiscoveryPeer::replyXml ("Bench console", "BENCH-1", "2.4.1"), QuenlorDevices::wifi } });
    const DeviceUID key { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };

    auto& mirror = bus.session->getVideoConsoles().findQuenlorInfo (key);
    mirror.audioSources[0].type.set (InputComboType (3));
    mirror.audioSources[3].wireless.state.set (WirelessDeviceTypes::paired);
    mirror.audioSources[3].wireless.connected.set (true);
    mirror.audioSources[3].wireless.type.set (WirelessMicrophoneType (3));
    mirror.audioSources[3].wireless.batteryLevel.set (60);
    mirror.audioSources[3].wireless.signalQuality.set (70);
    mirror.audioSources[23].usbHosting.pid.set (26);
    mirror.audioSources[25].usbHosting.pid.set (26);
    mirror.btDiscover.set (true);

    Property<DeviceUID> device { key };
    SourcePanel::SourceProperty source { QuenlorTypes::AudioSourceType (0) };
    Property<bool> keepOpen { false };
    VLZephanDialogues dialogues;
    SourcePanel panel (VideoConsoleHandle (*bus.session, device), source, keepOpen, dialogues);
    panel.setSize (859, 342);
    panel.active.set (true);

    const int cycle[] = { 3, 19, 23, 8, 2, 25, 4, 0 };
    std::vector<double> micros;

    for (auto _ : state)
    {
        for (auto s : cycle)
        {
            const auto start = juce::Time::getHighResolutionTicks();
            source.set (QuenlorTypes::AudioSourceType (s));
            micros.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1.0e6);
        }
    }

    std::sort (micros.begin(), micros.end());
    state.counters["value"] = micros[micros.size() / 2];
    state.SetLabel ("us");
}
BENCHMARK (source_page_rebind_us)->Iterations (50);
