#include "ReportFigure.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "engine/session/Session.h"
#include "engine/session/WirelessHandle.h"
#include "wireless/WPeskaSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

/** The PESKA page moving from a receiver with both transmitter panels bound to a lone PESKA
    transmitter: the receiver's bindings and both panels dropped, the transmitter's made and
    the page laid out again. */
static void peska_page_rebind_us (benchmark::State& state)
{
    peers::ShellOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 68, { 0, 3, 0 }, {}, {}, false });
    rows.push_back ({ 70, { 0, 3, 0 }, {}, {}, false });
    resetFirmwareVersionTable (rows);
    peers::SimulatedWireless rx (f.bus, { 70, "BENCH-PRX" });
    peers::SimulatedWireless tx (f.bus, { 68, "BENCH-PTX" });
    rx.setTransmitter (0, peers::SimulatedWireless::transmitterInContact (68, 0, { 1, 2, 3 }));
    rx.setTransmitter (1, peers::SimulatedWireless::transmitterInContact (86, 0, { 1, 2, 3 }));
    f.start();

    const auto receiver = makeDeviceUID (70, peers::ShellOnSimulatedBus::idOf (rx.getDevice()));
    const auto transmitter = makeDeviceUID (68, peers::ShellOnSimulatedBus::idOf (tx.getDevice()));
    const auto held = [&] (DeviceUID key) { return f.session().findHeldSessionInfo (key) != nullptr; };
    double value = 0.0;

    if (testsupport::runMessageLoopUntil ([&] {
            return held (transmitter) && held ({ receiver.id, DeviceKind::firstTransmitterThroughReceiver })
                && held ({ receiver.id, DeviceKind::secondTransmitterThroughReceiver });
        }))
    {
        sigslot::signal_st<> diagnostics;
        Property<DeviceUID> powerTarget;
        Property<bool> pagesAccessible { true };
        WPeskaSettings page (WirelessHandle { f.session() }, diagnostics, powerTarget, pagesAccessible);
        page.setSize (889, WPeskaSettings::pageHeight);
        page.setVisible (true);

        std::vector<double> samples;
        bool panelsBound = true;

        for (int i = 0; i < 100; ++i)
        {
            page.deviceUid.set (receiver);
            panelsBound = panelsBound && page.getTransmitterPanel (0).transmitterUid.get().isDevice()
                       && page.getTransmitterPanel (1).transmitterUid.get().isDevice();

            const auto before = juce::Time::getMillisecondCounterHiRes();
            page.deviceUid.set (transmitter);
            samples.push_back ((juce::Time::getMillisecondCounterHiRes() - before) * 1000.0);
        }

        if (panelsBound)
        {
            std::sort (samples.begin(), samples.end());
            value = samples[samples.size() / 2];
        }

        page.deviceUid.set (noDeviceUID);
    }

    rx.setTransmitter (0, {});
    rx.setTransmitter (1, {});
    bench::reportFigure (state, value, "us", "no PESKA receiver with both transmitter panels");
}
BENCHMARK (peska_page_rebind_us)->Iterations (1);
