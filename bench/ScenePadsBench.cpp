// The scene builder's pads while the console reports all 112 button colours at once: the
// reports are read by the console's link, reach the model the pages use, and the pads take
// their new colours.

#include "ReportFigure.h"
#include "devices/videoconsole/osc/QuenlorOscRemoteControl.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"

#include <algorithm>
#include <vector>

static void pads_colour_burst_us (benchmark::State& state)
{
    testsupport::SessionOnSimulatedBus s;
    s.start();

    // A console no slot holds: its model is the session's stand-alone one, on which a remote
    // control that reaches no console works here.
    const DeviceUID key { 0x7f000065, 32 };
    auto& mirror = s.session->getVideoConsoles().findQuenlorInfo (key);
    auto remote = std::make_unique<QuenlorOscRemoteControl> (&mirror);

    Property<DeviceUID> device;
    PadsPanel pads (VideoConsoleHandle (*s.session, device));
    pads.setSize (1100, 143);
    device.set (key);

    // Two lit states in turn, so that every button changes colour each round.
    std::vector<juce::OSCMessage> bursts[2];

    for (int b = 0; b < 112; ++b)
        for (int k = 0; k < 2; ++k)
            bursts[k].push_back (peers::SimulatedVideoConsole::message ("/device/buttons/" + juce::String (b) + "/colour",
                                                                        { k == 0 ? 5 : 14 }));

    constexpr int warmUp = 10, rounds = 200;
    std::vector<double> micros;

    for (int i = 0; i < warmUp + rounds; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (const auto& m : bursts[i % 2])
            remote->handleOscMessage (m);

        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        if (i >= warmUp)
            micros.push_back (elapsed * 1000.0);
    }

    const auto applied = pads.getScenePad (0).getConsoleColour() == padColourFromCode (14);
    std::sort (micros.begin(), micros.end());
    bench::reportFigure (state, applied ? micros[micros.size() / 2] : 0.0, "us", "the pads did not take the colours");
}
BENCHMARK (pads_colour_burst_us)->Iterations (1);
