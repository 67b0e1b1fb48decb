#include "ReportFigure.h"
#include "core/DeviceSelection.h"
#include "support/TempFolder.h"
#include "support/VideoConsoleOnSshd.h"
#include "devices/videoconsole/shows/QuenlorShowExporter.h"
#include "engine/session/VideoConsoleSlots.h"

// Exporting a show of 20 media files of 1 MB each from the console's sshd on loopback into a
// temporary folder: from the start of the export to the console hearing "/show/exporting" 0.
static void show_export_ms (benchmark::State& state)
{
    testsupport::VideoConsoleOnSshd v;
    juce::Random random (3);

    for (int i = 0; i < 20; ++i)
    {
        juce::MemoryBlock clip (1 << 20);

        for (size_t b = 0; b < clip.getSize(); ++b)
            clip[b] = (char) random.nextInt (256);

        v.sshd.serve ("VlzShows/Default/clip" + juce::String (i) + ".mp4", clip);
    }

    v.sshd.serve ("VlzShows/Bench.vlzx", juce::MemoryBlock ("<show/>", 7));
    v.sshd.serve ("VlzShows/Bench.md5", juce::MemoryBlock ("0123", 4));

    if (! v.link()
        || ! v.report ("/show/showfile", { juce::OSCArgument ("Bench"), juce::OSCArgument (1) }, [&] { return v.model().showFile.get() == "Bench.vlzx"; })
        || ! v.report ("/show/name", { juce::OSCArgument ("Bench") }, [&] { return v.model().showName.get() == "Bench"; })
        || ! v.until ([&] { return v.client().items.size() >= 22; }))
    {
        state.SkipWithError ("the console did not come up on loopback");
        return;
    }

    Property<DeviceUID> device { v.key };
    DeviceSelection selection { device, *v.s.session };
    QuenlorShowExporter exporter (
        [&v] (DeviceUID k) {
            return QuenlorShowConsole { v.s.session->getVideoConsoles().getDevice<QuenlorSFTPClient> (k), v.s.session->getVideoConsoles().findQuenlorInfo (k), v.s.session->getVideoConsoles().getOscConnection (k) };
        },
        selection);
    juce::String result { "none" };
    exporter.finished.connect ([&] (const juce::String& r) { result = r; });
    testsupport::ScopedTempFolder local ("velmaro-show-bench");

    v.console.nothingReceivedWithin (200);

    while (v.console.nextMessage (0))
        ;

    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto heardEnd = [&v] {
        while (auto r = v.console.nextMessage (0))
            if (peers::SimulatedVideoConsole::describe (r->message) == "/show/exporting i:0")
                return true;

        return false;
    };

    const bool ended = exporter.exportShow (local.folder.getFullPathName()) && v.until (heardEnd, 60000);
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    const bool whole = ended && result.isEmpty() && local.folder.getChildFile ("clip19.mp4").getSize() == (1 << 20);
    bench::reportFigure (state, whole ? elapsed : 0.0, "ms", "the export did not finish whole");
}
BENCHMARK (show_export_ms)->Iterations (1);
