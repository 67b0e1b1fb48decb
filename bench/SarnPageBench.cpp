#include "ReportFigure.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "engine/session/Session.h"
#include "wireless/WSarnSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

/** The SARN page of the time-code receiver with both transmitters in radio contact, after a
    device-list signal (it comes at every arrival and removal): both embedded transmitter pages
    are bound again and the page laid out. */
static void sarn_page_rebind_us (benchmark::State& state)
{
    peers::ShellOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 86, {}, {}, {}, false });
    rows.push_back ({ 88, {}, {}, {}, false });
    resetFirmwareVersionTable (rows);
    peers::SimulatedWireless rx (f.bus, { 88, "BENCH-SRX", { 1, 3, 0 } });

    for (int n = 0; n < 2; ++n)
        rx.setTransmitter (n, peers::SimulatedWireless::transmitterInContact (86, (std::uint32_t) (4242 + n), { 1, 2, 3 }));

    f.start();

    const auto key = makeDeviceUID (88, peers::ShellOnSimulatedBus::idOf (rx.getDevice()));
    const auto held = [&] (juce::int32 kind) { return f.session().findHeldSessionInfo ({ key.id, kind }) != nullptr; };
    double value = 0.0;

    if (testsupport::runMessageLoopUntil ([&] {
            return held (DeviceKind::firstTransmitterThroughReceiver) && held (DeviceKind::secondTransmitterThroughReceiver);
        }))
    {
        sigslot::signal_st<> diagnostics;
        Property<DeviceUID> powerTarget;
        Property<bool> pagesAccessible { true };
        WSarnSettings page (f.session(), diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, pagesAccessible);
        page.setSize (889, WSarnSettings::receiverHeight);
        page.setVisible (true);
        page.deviceUid.set (key);

        std::vector<double> samples;

        for (int i = 0; i < 100; ++i)
        {
            const auto before = juce::Time::getMillisecondCounterHiRes();
            f.session().deviceListChanged (key);
            samples.push_back ((juce::Time::getMillisecondCounterHiRes() - before) * 1000.0);
        }

        if (page.getTransmitterPage (0) != nullptr && page.getTransmitterPage (1) != nullptr)
        {
            std::sort (samples.begin(), samples.end());
            value = samples[samples.size() / 2];
        }

        page.deviceUid.set (noDeviceUID);
    }

    rx.setTransmitter (0, {});
    rx.setTransmitter (1, {});
    bench::reportFigure (state, value, "us", "no SARN receiver with both transmitter pages");
}
BENCHMARK (sarn_page_rebind_us)->Iterations (1);
