#include "devices/endpoints/CaptureMixer.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "peers/QuietVideoConsoles.h"
#include "peers/SimulatedUsbMicrophone.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "updates/GenericFirmwareUpdater.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

/** A KV-USB+ in a session slot on the simulated bus: the time from a change of the slot
    record (alternately the high-pass setting and the noise-gate threshold) to its request
    reaching the microphone (sent from the model's request thread). The median of 200
    changes. */
static void mic_setting_to_device_ms (benchmark::State& state)
{
    setHidVendorIds (HidVendorIds {});
    auto bus = peers::SimulatedHidBus::create();
    peers::SimulatedUsbMicrophone mic (*bus, 53);
    HidDevices devices (bus->createBackend());
    GenericFirmwareUpdater updater (nullptr, nullptr, nullptr, {});
    Property<bool> appSuspended { false };
    auto sysfs = testsupport::createUniqueTempFolder ("velmaro-bench-sysfs");
    CaptureEndpointAccess access;
    access.sysfsRoot = sysfs;

    std::vector<double> samples;

    {
        Session session (devices, updater, appSuspended, access, peers::quietVideoConsoles());
        auto& record = session.getSlot (0);
        // The microphone's first read runs on its request thread.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

        for (auto _ : state)
        {
            for (int i = 0; i < 200; ++i)
            {
                mic.clearLog();
                const auto start = std::chrono::steady_clock::now();

                if (i % 2 == 0)
                {
                    record.microphone.highPassFilter[0].set (HighPassFiltrable ((i / 2) % 2));
                }
                else
                {
                    auto gate = record.microphone.aphexFx[0].noiseGate.get();
                    gate.threshold = -40.0f + (float) (i % 20);
                    record.microphone.aphexFx[0].noiseGate.set (gate);
                }

                // The request goes out from the model's request thread; the keep-alive may
                // go out meanwhile.
                const auto changeRequest = [&mic]() -> std::optional<peers::SimulatedUsbMicrophone::Packet> {
                    for (auto& p : mic.getLog())
                        if (p.reportId != mic.settingReportId() || p.payload[0] != 6)
                            return p;

                    return std::nullopt;
                };

                auto request = changeRequest();

                for (int wait = 0; ! request.has_value() && wait < 1000; ++wait)
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    request = changeRequest();
                }

                if (request.has_value())
                    samples.push_back (std::chrono::duration<double, std::milli> (request->arrived - start).count());

                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }
    }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    sysfs.deleteRecursively();

    std::sort (samples.begin(), samples.end());
    state.counters["value"] = samples.empty() ? -1.0 : samples[samples.size() / 2];
    state.SetLabel ("ms");
}
BENCHMARK (mic_setting_to_device_ms)->Iterations (1);
