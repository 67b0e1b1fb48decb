#include "ReceiverPageRebind.h"
#include "ReportFigure.h"

#include "wireless/WDravikSettings.h"

#include <benchmark/benchmark.h>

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

    const auto value = bench::receiverPageRebindUs<WDravikSettings> (f, rx, 106, WDravikSettings::noDeviceHeight, [] (WDravikSettings& page) {
        return page.getTransmitterPanel (0) != nullptr && page.getTransmitterPanel (1) != nullptr;
    });
    bench::reportFigure (state, value, "us", "no DRAVIK receiver with both transmitter panels");
}
BENCHMARK (dravik_page_rebind_us)->Iterations (1);
