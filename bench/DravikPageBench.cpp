#include "ReportFigure.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "engine/session/Session.h"
#include "wireless/WDravikSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

/** The DRAVIK page of a receiver with both transmitters in radio contact, after a device-list
    signal (it comes at every arrival and removal): both transmitter panels are built and
    bound again and the page laid out. */
static void dravik_page_rebind_us (benchmark::State& state)
{
    peers::ShellOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 105, { 0, 3, 0 }, {}, {}, false });
    rows.push_back ({ 106, { 0, 3, 0 }, {}, {}, false });
    resetFirmwareVersionTable (rows);
    peers::SimulatedWireless rx (f.bus, { 106, "BENCH-DRX" });

    for (int n = 0; n < 2; ++n)
        rx.setTransmitter (n, peers::SimulatedWireless::transmitterInContact (105, 0, { 1, 2, 3 }));

    f.start();

    const auto key = makeDeviceUID (106, peers::ShellOnSimulatedBus::idOf (rx.getDevice()));
    const auto held = [&] (juce::int32 kind) { return f.session().findHeldSessionInfo ({ key.id, kind }) != nullptr; };
    double value = 0.0;

    if (testsupport::runMessageLoopUntil ([&] {
            return held (DeviceKind::firstTransmitterThroughReceiver) && held (DeviceKind::secondTransmitterThroughReceiver);
        }))
    {
        sigslot::signal_st<> diagnostics;
        Property<DeviceUID> powerTarget;
        Property<bool> pagesAccessible { true };
        WDravikSettings page (f.session(), diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, pagesAccessible);
        page.setSize (889, WDravikSettings::noDeviceHeight);
        page.setVisible (true);
        page.deviceUid.set (key);

        std::vector<double> samples;

        for (int i = 0; i < 100; ++i)
        {
            const auto before = juce::Time::getMillisecondCounterHiRes();
            f.session().deviceListChanged (key);
            samples.push_back ((juce::Time::getMillisecondCounterHiRes() - before) * 1000.0);
        }

        if (page.getTransmitterPanel (0) != nullptr && page.getTransmitterPanel (1) != nullptr)
        {
            std::sort (samples.begin(), samples.end());
            value = samples[samples.size() / 2];
        }

        page.deviceUid.set (noDeviceUID);
    }

    rx.setTransmitter (0, {});
    rx.setTransmitter (1, {});
    bench::reportFigure (state, value, "us", "no DRAVIK receiver with both transmitter panels");
}
BENCHMARK (dravik_page_rebind_us)->Iterations (1);
