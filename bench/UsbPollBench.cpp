#include "engine/UsbDetection.h"
#include "peers/FakeUsbSysfs.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
    // One poll of a desk full of USB gear that has not changed since the last poll: 64 devices
    // (hubs, consoles with two interfaces each, microphones) read from a sysfs tree.
    void usb_poll_ms (benchmark::State& state)
    {
        const auto temp = testsupport::createUniqueTempFolder ("usb-bench");
        peers::FakeUsbSysfs sysfs (temp);
        sysfs.addRootHub (1);
        int devices = 1;

        for (int hub = 1; hub <= 7; ++hub)
        {
            const auto hubName = "1-" + juce::String (hub);
            sysfs.addDevice (hubName, { "05e3", "0610", "6060", "USB2.1 Hub", "HUB-" + juce::String (hub) });
            ++devices;

            for (int port = 1; port <= 8 && devices < 64; ++port, ++devices)
            {
                const auto name = hubName + "." + juce::String (port);
                const bool console = port % 2 == 0;
                sysfs.addDevice (name, { "1234", console ? "006d" : "00a0", "0102", console ? "Console" : "Microphone",
                                         "S" + juce::String (hub * 10 + port) });

                if (console)
                {
                    sysfs.addInterface (name, 0, "Audio Control", "snd-usb-audio");
                    sysfs.addInterface (name, 1, "", "cdc_ncm");
                }
            }
        }

        {
            Usb::Detector detector (temp);

            for (auto _ : state)
                detector.checkForChanges();

            state.counters["devices"] = (double) detector.getDevices().size();
        }

        temp.deleteRecursively();
    }
}

BENCHMARK (usb_poll_ms)->Unit (benchmark::kMillisecond);
