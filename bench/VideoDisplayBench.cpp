// The video console's display page: from a move of its brightness slider to the simulated
// console receiving the value, through the page's poll, the mirror, the console object and
// the OSC link on loopback. Discovery broadcasts: scripts/bench runs inside scripts/in-sandbox.

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/settings/QuenlorDisplayPanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

static void brightness_drag_to_wire_ms (benchmark::State& state)
{
    peers::DiscoveryTestLock discoveryLock;
    testsupport::SessionOnSimulatedBus s;
    s.videoConsoles.discovery = {};
    peers::SimulatedVideoConsole console;
    const auto listening = console.start();   // the address is taken here
    peers::VideoConsoleDiscoveryPeer answers (console.getAddress());
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Bench console", "BENCH-1", "1.1.0"));

    if (! listening || ! answers.start())
    {
        state.SkipWithError ("cannot listen on the loopback address");
        return;
    }
    s.start();
    const DeviceUID key { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
    const auto until = [] (const std::function<bool()>& c) { return testsupport::runMessageLoopUntil (c, std::chrono::seconds (15)); };

    if (! until ([&] { return s.session->findSessionInfo (key).connected.get(); }))
    {
        state.SkipWithError ("the console was not discovered");
        return;
    }

    // The slot's record, once discovery has given the console one.
    auto& video = s.session->findSessionInfo (key).video;
    video.connectRequested();

    if (! console.acceptClient (15000))
    {
        state.SkipWithError ("the application never connected to the console");
        return;
    }

    if (! until ([&] { return video.oscLinkUp.get(); }))
    {
        state.SkipWithError ("the console's link did not come up");
        return;
    }

    Property<DeviceUID> device;
    QuenlorDisplayPanel page (VideoConsoleHandle (*s.session, device));
    page.setSize (700, 400);
    device.set (key);
    console.setSilent (true);
    std::vector<double> millis;
    int level = 10;

    for (auto _ : state)
    {
        for (int round = 0; round < 20; ++round)
        {
            while (console.nextMessage (0).has_value())
                ;

            level = level >= 90 ? 10 : level + 3;
            const auto expected = "/device/brightness/display i:" + juce::String (level);
            const auto start = juce::Time::getMillisecondCounterHiRes();
            page.getSlider().setValue (level, juce::sendNotificationSync);
            bool arrived = false;

            testsupport::runMessageLoopUntil (
                [&] {
                    while (auto r = console.nextMessage (0))
                        if (peers::SimulatedVideoConsole::describe (r->message) == expected)
                            arrived = true;

                    return arrived;
                },
                std::chrono::seconds (2));

            if (! arrived)
            {
                state.SkipWithError ("a level never reached the console");
                return;
            }

            millis.push_back (juce::Time::getMillisecondCounterHiRes() - start);
        }
    }

    device.set (noDeviceUID);
    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (brightness_drag_to_wire_ms)->Iterations (1)->Unit (benchmark::kMillisecond);
