#include "NeedsDisplay.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "peers/ShellOnSimulatedBus.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "updates/GenericFirmwareUpdater.h"
#include "app/firmware/FirmwareUpdateRows.h"
#include "app/firmware/FirmwareUpdateWindow.h"
#include "engine/session/VideoConsoleSlots.h"

#include <benchmark/benchmark.h>

namespace
{
    /** Notes the time of its first paint after being armed. */
    struct PaintProbe : public juce::Component
    {
        PaintProbe()
        {
            setInterceptsMouseClicks (false, false);
            setOpaque (false);
        }

        void paint (juce::Graphics&) override
        {
            if (paintedAt < 0.0)
                paintedAt = juce::Time::getMillisecondCounterHiRes();
        }

        double paintedAt = -1.0;
    };
}

// From show to the window's first paint, with ten consoles on the bus and two video consoles
// found by discovery: every row is built, each picture parsed, before the window shows.
static void fw_window_open_ms (benchmark::State& state)
{
    if (skippedWithoutDisplay (state))
        return;

    peers::ShellOnSimulatedBus f;

    for (int i = 0; i < 10; ++i)
        f.plugConsole (0x30, "BENCH-" + juce::String (i), { 2, 1, 0 });

    f.start();

    std::vector<QuenlorDevices::Reply> replies;

    for (int i = 0; i < 2; ++i)
        replies.push_back ({ "127.0.0." + juce::String (20 + i),
                             peers::VideoConsoleDiscoveryPeer::replyXml ("Video console " + juce::String (i), "QL-" + juce::String (i), "1.2.3") });

    f.session().getVideoConsoles().getDiscovery().applyReplies (replies);

    FirmwareUpdateWindow window (f.session(), *f.engine->hidDevices, *f.engine->firmwareUpdater, FirmwareUpdateJob {}, FirmwareUpdateJob {},
                                 nullptr);
    juce::Component parent;
    parent.setBounds (0, 0, 800, 600);
    PaintProbe probe;
    window.getContent().addAndMakeVisible (probe);
    probe.setBounds (0, 0, 1, 1);

    double totalMs = 0.0;
    int runs = 0;
    size_t rows = 0;

    for (auto _ : state)
    {
        probe.paintedAt = -1.0;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        window.show (parent);
        if (! testsupport::runMessageLoopUntil ([&] { return probe.paintedAt >= 0.0; }, std::chrono::seconds (5)))
        {
            state.SkipWithError ("the window never painted");
            return;
        }

        totalMs += probe.paintedAt - start;
        ++runs;
        rows = window.getContent().getItems().size();

        window.getContent().getCloseButton().triggerClick();
        testsupport::runMessageLoopUntil ([&] { return ! window.open.get(); }, std::chrono::seconds (5));
    }

    if (rows != 12)
        state.SkipWithError ("the window does not list twelve devices");

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (fw_window_open_ms)->Iterations (10);
