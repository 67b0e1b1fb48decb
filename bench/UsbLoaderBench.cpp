#include "ReportFigure.h"

#include "peers/SimulatedUsbMicrophone.h"
#include "support/MessageLoop.h"
#include "transport/hid/HidDevices.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/firmware/HidFirmwareDevices.h"
#include "updates/manifests/BuiltInFirmware.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <benchmark/benchmark.h>

namespace usbLoaderBench
{
    /** 256 KiB flashed through the simulated microphone's loader in 64-byte blocks: the
        whole update, from the start to the device's return under its own id. */
    double flashKibPerSecond()
    {
        constexpr int imageBytes = 256 * 1024;
        juce::MemoryBlock image (imageBytes);
        juce::Random random (256);

        for (size_t i = 0; i < image.getSize(); ++i)
            image[i] = (char) random.nextInt (256);

        setBuiltInFirmwareImage (51, false, image);

        auto bus = peers::SimulatedHidBus::create();
        peers::SimulatedUsbMicrophone mic (*bus, 51, { 1, 0, 5 }, "BENCH-L");
        HidDevices registry (bus->createBackend());
        HidFirmwareDevices devices (registry);
        FirmwareDataOTA data (false, {}, {}, {}, false, false);

        GenericFirmwareUpdater::Options o;
        o.makerVendorId = getHidVendorIds().maker;
        o.usbTiming.sliceIntervalMs = 10;
        o.usbTiming.watchdogMs = 60000;
        GenericFirmwareUpdater updater (&devices, &data, nullptr, o);

        std::optional<FirmwareUpdater::State> outcome;
        updater.finished.connect ([&] (FirmwareUpdater::State s) { outcome = s; });

        const auto start = juce::Time::getMillisecondCounterHiRes();
        updater.deviceId.set (mic.getDeviceId());
        testsupport::runMessageLoopUntil ([&] { return outcome.has_value(); }, std::chrono::seconds (60));
        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

        clearBuiltInFirmwareImages();
        const bool whole = outcome == FirmwareUpdater::State::Succeeded && mic.getFlashedBlocks().size() == imageBytes / 64;
        return whole ? imageBytes / 1024.0 / seconds : 0.0;
    }
}

static void usb_loader_flash_kib_per_s (benchmark::State& s)
{
    bench::reportFigure (s, usbLoaderBench::flashKibPerSecond(), "KiB/s", "the image was not flashed");
}

BENCHMARK (usb_loader_flash_kib_per_s)->Iterations (1);
