#include "AllocationCounter.h"

#include "devices/endpoints/CaptureMixer.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/QuietVideoConsoles.h"
#include "transport/hid/HidModels.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "devices/videoconsole/model/QuenlorInfo.h"
#include "updates/GenericFirmwareUpdater.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
    /** A USB bus with nothing on it. */
    struct NoHidDevices : public HidBackend
    {
        std::vector<HidInterfaceDescription> enumerate() override { return {}; }
        std::unique_ptr<HidBackendDevice> open (const juce::String&) override { return {}; }
    };

    /** One main console that answers nothing: enough for the factory, never synchronised. */
    struct OneSilentConsole : public HidBackend
    {
        struct Device : public HidBackendDevice
        {
            HidDeviceAttributes getAttributes() override
            {
                HidDeviceAttributes a;
                a.serialNumber = "VT2-BENCH";
                a.versionNumber = 0x0123;
                a.reportLengths.inputPayloadLengths = { { 4, 255 } };
                a.reportLengths.outputPayloadLengths = { { 3, 255 } };
                a.reportLengths.usesReportIds = true;
                return a;
            }

            int read (std::uint8_t*, int, int timeoutMs) override
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (std::min (timeoutMs, 5)));
                return 0;
            }

            bool write (const std::uint8_t*, int) override { return true; }
        };

        std::vector<HidInterfaceDescription> enumerate() override
        {
            HidInterfaceDescription d;
            d.path = "bench-console";
            d.vendorId = getHidVendorIds().maker;
            d.productId = 0x30;
            d.usagePages = { 0xFF00 };
            return { d };
        }

        std::unique_ptr<HidBackendDevice> open (const juce::String&) override { return std::make_unique<Device>(); }
    };

    /** What a session is built on, with no device plugged: every slot stays free. */
    struct EmptyBus
    {
        EmptyBus() { access.sysfsRoot = sysfs; }
        ~EmptyBus() { sysfs.deleteRecursively(); }

        HidDevices devices { std::make_unique<NoHidDevices>() };
        GenericFirmwareUpdater updater { nullptr, nullptr, nullptr, {} };
        Property<bool> appSuspended { false };
        juce::File sysfs = testsupport::createUniqueTempFolder ("velmaro-bench-sysfs");
        CaptureEndpointAccess access;
    };

    void touchDefaults (Session& session)
    {
        const DeviceUID absent { 1, 1 };
        benchmark::DoNotOptimize (&session.findSessionInfo (absent));
        benchmark::DoNotOptimize (&session.findDeviceSessionInfo (absent));
        benchmark::DoNotOptimize (&session.findSessionDeviceState (absent));
        benchmark::DoNotOptimize (&session.getWirelessState (absent));
        benchmark::DoNotOptimize (&session.getConsoleState (absent));
        benchmark::DoNotOptimize (&session.getConsoleMixer (absent));
        benchmark::DoNotOptimize (&session.getMiscSystem (absent));
        benchmark::DoNotOptimize (&session.getVideoConsoles().findQuenlorInfo (absent));
    }
}

/** The heap a session holds with its 32 free slots, and the process-wide default records its
    lookups build on first use. Runs once, before anything else has built the defaults. */
static void session_heap_mb (benchmark::State& state)
{
    EmptyBus base;
    double megabytes = 0.0;

    for (auto _ : state)
    {
        const auto before = bench::liveHeapBytes();
        auto session = std::make_unique<Session> (base.devices, base.updater, base.appSuspended, base.access, peers::quietVideoConsoles());
        touchDefaults (*session);
        megabytes = (double) (bench::liveHeapBytes() - before) / (1024.0 * 1024.0);

        state.PauseTiming();
        session.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = megabytes;
    state.SetLabel ("MB");
}
BENCHMARK (session_heap_mb)->Iterations (1);

/** Constructing a session with 32 free slots. */
static void session_construct_ms (benchmark::State& state)
{
    EmptyBus base;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto session = std::make_unique<Session> (base.devices, base.updater, base.appSuspended, base.access, peers::quietVideoConsoles());
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        ++runs;

        state.PauseTiming();
        session.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        state.ResumeTiming();
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (session_construct_ms)->Iterations (20);

/** A main console's placement in a slot, the model built and every mirror pair joined, then
    its release; the console is a bare HID device that never synchronises. */
static void console_place_release_ms (benchmark::State& state)
{
    setHidVendorIds (HidVendorIds {});
    HidDevices devices { std::make_unique<OneSilentConsole>() };
    GenericFirmwareUpdater updater { nullptr, nullptr, nullptr, {} };
    Property<bool> appSuspended { false };
    EmptyBus sysfs;
    auto session = std::make_unique<Session> (devices, updater, appSuspended, sysfs.access, peers::quietVideoConsoles());

    const auto key = session->getSlot (0).uid;
    session->removeDevice (key);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        session->connectDevice (key);
        session->removeDevice (key);
        totalMs += std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        ++runs;
    }

    session.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (console_place_release_ms)->Iterations (20);
