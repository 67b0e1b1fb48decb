#include "ReportFigure.h"

#include "peers/SimulatedWirelessLoader.h"
#include "support/WirelessTestUpdater.h"
#include "transport/hid/HidDevices.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/firmware/wireless/IntelHexFile.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace wirelessFirmwareBench
{
    /** A 1 MiB image as Intel HEX text (about 2.9 MB), decoded as the updater decodes it. */
    double decodeMilliseconds()
    {
        const auto bytes = testsupport::randomBytes (1024 * 1024, 5);
        const auto text = testsupport::intelHexText ({ { 0x08000000, bytes } });

        std::istringstream in (text);
        IntelHexFile hex;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        hex.decode (in);
        const auto ms = juce::Time::getMillisecondCounterHiRes() - start;

        return hex.errorCount == 0 && hex.data.size() == bytes.size() ? ms : 0.0;
    }

    /** 256 KiB of Nordic segments written and checked through the simulated unit's credits. */
    double writeKibPerSecond()
    {
        auto bus = peers::SimulatedHidBus::create();
        peers::SimulatedWirelessUpdateMode unit (bus, { 45, "BENCH-W" });
        HidDevices registry (bus->createBackend());
        HidFirmwareDevices devices (registry);
        juce::TimeSliceThread thread ("Firmware Updater");

        testsupport::WirelessTestUpdater updater (&devices, &thread, nullptr, getHidVendorIds().maker, {}, {});
        updater.deviceId.set (unit.getDeviceId());
        updater.openDeviceHandle();

        constexpr int segments = 4;
        constexpr int segmentBytes = 64 * 1024;
        bool ok = true;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (int i = 0; i < segments && ok; ++i)
        {
            WirelessFirmwareUpdater::Segment segment;
            segment.start = (juce::uint32) (0x10000 * (i + 1));
            segment.end = segment.start + segmentBytes;
            segment.data = testsupport::randomBytes (segmentBytes, i);

            bool matches = false;
            ok = updater.writeSegment (segment, true) && updater.verifySegment (segment.start, segment.data, true, matches) && matches;
        }

        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        updater.releaseDeviceHandle();
        return ok ? (double) (segments * segmentBytes) / 1024.0 / seconds : 0.0;
    }
}

static void intel_hex_decode_ms (benchmark::State& s)
{
    bench::reportFigure (s, wirelessFirmwareBench::decodeMilliseconds(), "ms", "the image did not decode");
}

static void wireless_fw_write_kib_per_s (benchmark::State& s)
{
    bench::reportFigure (s, wirelessFirmwareBench::writeKibPerSecond(), "KiB/s", "the segments were not written");
}

BENCHMARK (intel_hex_decode_ms)->Iterations (1);
BENCHMARK (wireless_fw_write_kib_per_s)->Iterations (1);
