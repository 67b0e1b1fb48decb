#include "ReportFigure.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"

#include <algorithm>
#include <map>
#include <vector>

// One "/ndistreams" of 64 names with 4 addresses each, from the receive routing to the model's
// map replaced and its listeners told. Two maps that differ in their last address take turns,
// so every message really changes the map.
static void ndi_stream_map_apply_us (benchmark::State& state)
{
    const auto mapMessage = [] (const juce::String& lastAddress) {
        juce::OSCMessage m { juce::OSCAddressPattern ("/ndistreams") };

        for (int n = 0; n < 64; ++n)
        {
            m.addString ("STUDIO-" + juce::String (n) + " (Camera " + juce::String (n % 8) + ")");
            m.addInt32 (4);

            for (int a = 0; a < 4; ++a)
                m.addString (n == 63 && a == 3 ? lastAddress : "10.0." + juce::String (n) + "." + juce::String (a) + ":5961");
        }

        return m;
    };

    const juce::OSCMessage maps[] = { mapMessage ("192.168.1.1:5961"), mapMessage ("192.168.1.2:5961") };

    // Unconnected: what the bridges would send is dropped, and nothing is.
    QuenlorOscRemoteControl remote;
    int notified = 0;
    auto watch = remote.model.ndiStreams.changed.connect ([&] (const std::map<juce::String, std::vector<juce::String>>&) { ++notified; });

    constexpr int warmUp = 20, applies = 400;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + applies; ++i)
    {
        const auto start = juce::Time::getHighResolutionTicks();
        remote.handleOscMessage (maps[i % 2]);
        const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);

        if (i >= warmUp)
            micros.push_back (elapsed * 1.0e6);
    }

    std::sort (micros.begin(), micros.end());
    const auto median = notified == warmUp + applies && remote.model.ndiStreams.value.size() == 64 ? micros[micros.size() / 2] : 0.0;
    bench::reportFigure (state, median, "us", "the map was not applied every time");
}
BENCHMARK (ndi_stream_map_apply_us)->Iterations (1);
