#include "ReceiverPageRebind.h"
#include "ReportFigure.h"

#include "wireless/WSarnSettings.h"

#include <benchmark/benchmark.h>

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

    const auto value = bench::receiverPageRebindUs<WSarnSettings> (f, rx, 88, WSarnSettings::receiverHeight, [] (WSarnSettings& page) {
        return page.getTransmitterPage (0) != nullptr && page.getTransmitterPage (1) != nullptr;
    });
    bench::reportFigure (state, value, "us", "no SARN receiver with both transmitter pages");
}
BENCHMARK (sarn_page_rebind_us)->Iterations (1);
