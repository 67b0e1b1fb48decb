#include "devices/endpoints/CaptureMixer.h"
#include "ReportFigure.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/QuietVideoConsoles.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "videoconsole/ui/network/WifiAccessPointItem.h"
#include "videoconsole/ui/network/WifiPanel.h"
#include "peers/SimulatedHid.h"
#include "devices/videoconsole/osc/DeviceAddresses.h"
#include "support/VideoConsoleOnSshd.h"
#include "support/WorkCost.h"

#include <algorithm>
#include <thread>
#include <vector>

// The Wi-Fi panel's list of 60 networks rebuilt on the end of a scan in which one network
// changed: the last one takes turns between two names, so each rebuild drops one row and
// makes one, and sorts and places all 60. The median of 200 rebuilds.
static void wifi_list_rebuild_us (benchmark::State& state)
{
    auto bus = peers::SimulatedHidBus::create();
    HidDevices devices (bus->createBackend());
    GenericFirmwareUpdater updater (nullptr, nullptr, nullptr, {});
    Property<bool> appSuspended { false };
    auto sysfs = testsupport::createUniqueTempFolder ("velmaro-bench-sysfs");
    CaptureEndpointAccess access;
    access.sysfsRoot = sysfs;
    Session session (devices, updater, appSuspended, access, peers::quietVideoConsoles());

    // A key no slot holds: the session's default model, which reaches no console.
    Property<DeviceUID> uid;
    QuenlorNetworkConnectionsPanel::WifiPanel panel (VideoConsoleHandle (session, uid));
    panel.setSize (640, 338);
    uid.set ({ 5, DeviceKind::videoConsole });
    panel.shown.set (true);

    auto& model = session.getVideoConsoles().findQuenlorInfo (uid.get());
    std::vector<QuenlorTypes::WifiAccessPoint> list;

    for (int i = 0; i < 60; ++i)
        list.push_back ({ "Network " + juce::String (i), i == 7, i % 3 != 0, (float) ((i * 37) % 100) / 100.0f });

    constexpr int warmUp = 20, rebuilds = 200;
    std::vector<double> micros;
    bool listed = true;

    for (int i = 0; i < warmUp + rebuilds; ++i)
    {
        list.back().ssid = i % 2 == 0 ? "Visitor A" : "Visitor B";
        model.wifiAccessPoints.set (list);

        const auto start = juce::Time::getHighResolutionTicks();
        model.wifiScanComplete();
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        listed = listed && panel.getRows().size() == 60;

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    panel.shown.set (false);
    model.wifiAccessPoints.set ({});
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, listed ? micros[micros.size() / 2] : 0.0, "us", "the list was not rebuilt to 60 rows");
}
BENCHMARK (wifi_list_rebuild_us)->Iterations (1);

// 10,000 networks from a video console on firmware 1.0.3 (whose panel follows every change of
// the list), as the console reports a scan over its OSC link on loopback: "/wifiAPs/clear",
// one "/wifiAPs/ap" per network and "/wifiAPs/scanComplete" in one burst, the Wi-Fi panel
// shown on that console. The processor time of the message thread from the burst's sending
// until the list and the panel's rows end at the list's bound with this scan's networks: the
// routing of each message, the list, the mirror and the rows (the burst is written from a
// thread of its own, and ends with a show name that marks its end). The median of five scans, each of other names, so every row is new.
static void wifi_list_10000_ms (benchmark::State& state)
{
    testsupport::VideoConsoleOnSshd v (testsupport::VideoConsoleOnSshd::FileLink::direct, "1.0.3");

    if (! v.link())
    {
        state.SkipWithError ("the console did not come up on loopback");
        return;
    }

    Property<DeviceUID> uid { noDeviceUID };
    QuenlorNetworkConnectionsPanel::WifiPanel panel (VideoConsoleHandle (*v.s.session, uid));
    panel.setSize (640, 338);
    uid.set (v.key);
    panel.shown.set (true);

    using peers::SimulatedVideoConsole;
    constexpr int networks = 10000, runs = 5;
    const auto bound = VideoConsoleOsc::DeviceAddresses::maxAccessPoints;
    std::vector<double> millis;

    for (int run = 0; run < runs; ++run)
    {
        const auto prefix = "Scan " + juce::String (run) + " ";
        std::vector<juce::OSCMessage> burst { SimulatedVideoConsole::message ("/wifiAPs/clear") };

        for (int i = 0; i < networks; ++i)
            burst.push_back (SimulatedVideoConsole::message ("/wifiAPs/ap", { prefix + juce::String::toHexString ((juce::int64) i * 2654435761LL), 0,
                                                                              i % 100, 0, i % 3 != 0 ? 1 : 0 }));

        burst.push_back (SimulatedVideoConsole::message ("/wifiAPs/scanComplete"));

        // Messages are handled in order: once the marker is in, so is the whole scan.
        const auto marker = prefix + "ended";
        burst.push_back (SimulatedVideoConsole::message ("/show/name", { marker }));

        const auto listedThisScan = [&] {
            const auto& rows = panel.getRows();

            if (v.model().showName.get() != marker || v.model().wifiAccessPoints.get().size() != bound || rows.size() != bound)
                return false;

            return std::all_of (rows.begin(), rows.end(), [&] (const auto& r) { return r->ssid.startsWith (prefix); });
        };

        bool sent = false;
        std::thread sender;
        const auto cost = testsupport::measureWork ([&] {
            sender = std::thread ([&] { sent = v.console.sendBurst (burst); });
            v.until (listedThisScan, 120000);
        });

        sender.join();

        if (! sent || ! listedThisScan())
            break;

        millis.push_back (cost.threadMilliseconds);
    }

    panel.shown.set (false);
    std::sort (millis.begin(), millis.end());
    bench::reportFigure (state, millis.size() == runs ? millis[runs / 2] : 0.0, "ms",
                         "the list and its rows did not end at the list's bound with the scan's networks");
}
BENCHMARK (wifi_list_10000_ms)->Iterations (1);
