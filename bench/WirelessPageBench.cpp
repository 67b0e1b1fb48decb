#include "peers/ShellOnSimulatedBus.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"

#include "engine/session/WirelessHandle.h"
#include "engine/session/Session.h"
#include "wireless/WLumo2Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>

/** The LUMO II page moving from the receiver to the transmitter: unbinding the receiver's
    record, binding the transmitter's (with its storage panel) and laying the page out. */
static void lumo2_page_rebind_us (benchmark::State& state)
{
    peers::ShellOnSimulatedBus f;
    auto rows = makeStartupFirmwareVersionRows (f.requiredFirmware, f.requiredFirmware, f.requiredFirmware);
    rows.push_back ({ 45, { 1, 0, 0 }, {}, {}, false });
    rows.push_back ({ 46, { 1, 0, 0 }, {}, {}, false });
    resetFirmwareVersionTable (rows);
    peers::SimulatedWireless rx (f.bus, { 46, "BENCH-RX" });
    peers::SimulatedWireless tx (f.bus, { 45, "BENCH-TX" });
    f.start();

    const auto rxKey = makeDeviceUID (46, peers::ShellOnSimulatedBus::idOf (rx.getDevice()));
    const auto txKey = makeDeviceUID (45, peers::ShellOnSimulatedBus::idOf (tx.getDevice()));

    if (! testsupport::runMessageLoopUntil ([&] { return f.session().findSessionInfo (rxKey).uid == rxKey
                                                      && f.session().findSessionInfo (txKey).uid == txKey; }))
    {
        state.SkipWithError ("the units were not admitted");
        return;
    }

    sigslot::signal_st<> diagnostics;
    Property<DeviceUID> powerTarget;
    Property<bool> pagesAccessible { true };
    WLumo2Settings page (WirelessHandle { f.session() }, diagnostics, powerTarget, *f.engine->wirelessDiskFormatter, pagesAccessible);
    page.setSize (889, WLumo2Settings::receiverHeight);
    page.setVisible (true);

    std::vector<double> samples;

    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            page.deviceUid.set (rxKey);
            const auto before = juce::Time::getMillisecondCounterHiRes();
            page.deviceUid.set (txKey);
            samples.push_back ((juce::Time::getMillisecondCounterHiRes() - before) * 1000.0);
        }
    }

    page.deviceUid.set (noDeviceUID);
    std::sort (samples.begin(), samples.end());
    state.counters["value"] = samples.empty() ? 0.0 : samples[samples.size() / 2];
    state.SetLabel ("us");
}
BENCHMARK (lumo2_page_rebind_us)->Iterations (1);
