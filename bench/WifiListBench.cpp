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

#include <algorithm>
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
