// The video console's settings area: rebuilding the stream profile list of 25 profiles and the
// auto switching links strip of 20 links after a console report, and from a press on the
// console's tile in the application runner to its settings page painted with the link up.

#include "ReportFigure.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/AppRunnerSession.h"
#include "peers/ShellOnSimulatedBus.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitchingWidgets.h"
#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// A console report renames one profile: the page drops its rows and builds all 25 again.
static void stream_profiles_rebuild_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();
    Property<DeviceUID> device;
    Property<int> uiMode { 2 };
    QuenlorStreamProfiles page (VideoConsoleHandle (*s.session, device), uiMode);
    page.setSize (1000, 660);
    // A console no slot holds: the session's stand-alone model, which reaches no console.
    const DeviceUID key { 0x7f000063, 32 };
    auto& streams = s.session->getVideoConsoles().findQuenlorInfo (key).streamList.streams;

    for (int i = 0; i < 25; ++i)
    {
        streams[(size_t) i].id.set (i);
        streams[(size_t) i].name.set ("Profile " + juce::String (i + 1));
    }

    device.set (key);
    std::vector<double> micros;
    int round = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        streams[3].name.set ("Renamed " + juce::String (++round));
        micros.push_back ((juce::Time::getMillisecondCounterHiRes() - start) * 1000.0);
    }

    const auto rows = page.getRows().size();
    device.set (noDeviceUID);

    for (auto& slot : streams)
        slot.id.set (-1);

    if (rows != 25 || micros.empty())
    {
        state.SkipWithError ("the list was not rebuilt");
        return;
    }

    std::sort (micros.begin(), micros.end());
    state.counters["value"] = micros[micros.size() / 2];
    state.SetLabel ("us");
}

// The runner discovers a simulated console at a loopback address of its own; the tile is
// pressed and the page reports its first paint with the link up.
static void video_settings_page_open_ms (benchmark::State& state)
{
    std::vector<double> millis;

    for (auto _ : state)
    {
        peers::AppRunnerHome home;
        peers::AppRunnerProcess app;

        if (! app.start ({ "--discover-video-consoles" }, home.environment()) || ! app.waitFor ("painted ", std::chrono::seconds (60)))
        {
            state.SkipWithError ("the runner did not start");
            return;
        }

        const auto address = juce::String ("127.0.0.68");
        const auto added = app.ask ("video " + address + " current").value_or ("");
        const auto listed = added.endsWith (" 1") && testsupport::runMessageLoopUntil ([&] {
                                return app.ask ("video").value_or ("").contains (address + ":");
                            },
                                                                                       std::chrono::milliseconds (5000));
        const auto pressed = listed && app.ask ("press video " + address).value_or ("").endsWith (" 1");
        const auto shown = pressed ? app.waitFor ("video shown ", std::chrono::seconds (10)) : std::nullopt;
        app.send ("quit");

        if (! app.waitForExit (std::chrono::seconds (20)))
            app.kill();

        if (! shown)
        {
            state.SkipWithError ("the settings page was not shown");
            return;
        }

        millis.push_back (shown->fromLastOccurrenceOf (" ", false, false).getDoubleValue());
    }

    std::sort (millis.begin(), millis.end());
    state.counters["value"] = millis[millis.size() / 2];
    state.SetLabel ("ms");
}

BENCHMARK (stream_profiles_rebuild_us)->Iterations (200)->Unit (benchmark::kMicrosecond);
BENCHMARK (video_settings_page_open_ms)->Iterations (3)->Unit (benchmark::kMillisecond);

// A console report renames a linked source: the strip of 20 link items is built again.
static void autoswitch_links_rebuild_us (benchmark::State& state)
{
    // The engine with its settings in a home of its own.
    peers::ShellOnSimulatedBus s;
    s.start();
    Property<DeviceUID> device;
    QuenlorAutoSwitching page (VideoConsoleHandle (s.session(), device), *s.settings);
    page.setSize (1000, 660);
    const DeviceUID key { 0x7f000064, 32 };
    auto& info = s.session().getVideoConsoles().findQuenlorInfo (key);

    for (int i = 0; i < 20; ++i)
    {
        info.audioSources[(size_t) i].enabled.set (true);
        info.audioSources[(size_t) i].name.set ("Microphone " + std::to_string (i + 1));
    }

    info.autoSwitching.items[0].linksMask.set ((std::uint64_t (1) << 20) - 1);
    device.set (key);
    std::vector<double> micros;
    int round = 0;

    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        info.audioSources[3].name.set ("Renamed " + std::to_string (++round));
        page.rebuildLinks();
        micros.push_back ((juce::Time::getMillisecondCounterHiRes() - start) * 1000.0);
    }

    const auto links = page.getLinkItems().size();
    device.set (noDeviceUID);
    info.autoSwitching.items[0].linksMask.set (0);

    for (int i = 0; i < 20; ++i)
        info.audioSources[(size_t) i].enabled.set (false);

    if (links != 20 || micros.empty())
    {
        state.SkipWithError ("the strip was not rebuilt");
        return;
    }

    std::sort (micros.begin(), micros.end());
    state.counters["value"] = micros[micros.size() / 2];
    state.SetLabel ("us");
}

BENCHMARK (autoswitch_links_rebuild_us)->Iterations (200)->Unit (benchmark::kMicrosecond);
