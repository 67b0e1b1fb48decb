#include "audio/export/AudioExporter.h"
#include "audio/formats/WavFormat.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/Recordings.h"
#include "support/TempFolder.h"
#include "support/WavFiles.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

namespace
{
    using Clock = std::chrono::steady_clock;

    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); }

    /** A console's "Velmaro" folder of 1,000 recordings in 20 shows, listed by a library with
        a player beside it. */
    struct ConsoleFolderOf1000
    {
        static constexpr int numRecordings = 1000;
        static constexpr int numShows = 20;

        ConsoleFolderOf1000()
        {
            const auto console = temp.getChildFile ("Velmaro");

            for (int s = 0; s < numShows; ++s)
            {
                const auto show = console.getChildFile ("shows").getChildFile ("Show " + juce::String (s));
                show.createDirectory();
                show.getChildFile ("icon").replaceWithText (juce::String (s % 4));
                show.getChildFile ("uuid").replaceWithText ("uuid-" + juce::String (s));
            }

            for (int i = 0; i < numRecordings; ++i)
            {
                const auto folder = console.getChildFile ("rec-" + juce::String (i));
                folder.createDirectory();
                testsupport::writeWav (folder.getChildFile ("Stereo Mix.wav"), 48000.0, 1, 480, [] (int, juce::int64) { return 0.0f; });
                folder.getChildFile ("Meta.xml").replaceWithText ("<?xml version=\"1.0\"?><cereal><value0><name>Take " + juce::String (i) + "</name><colour>" + juce::String (i % 12) + "</colour><showUUID>uuid-" + juce::String (i % numShows) + "</showUUID></value0></cereal>");
            }

            zorv::registerRecordingFormats (formats);
            thread.startThread();
            player = std::make_unique<FilePlayer> (thread, formats);
            library = std::make_unique<CorvaneContents> (&formats, temp.getChildFile ("names.settings"));
            library->contentsPath.set (console.getFullPathName());

            while (library->getNumRecordings() != numRecordings || library->loading.get())
                pump();
        }

        ~ConsoleFolderOf1000()
        {
            library.reset();
            player.reset();
            thread.stopThread (5000);
            temp.deleteRecursively();
        }

        juce::File temp = testsupport::createUniqueTempFolder ("recordings-page-bench");
        juce::AudioFormatManager formats;
        juce::TimeSliceThread thread { "Bench player" };
        std::unique_ptr<FilePlayer> player;
        std::unique_ptr<CorvaneContents> library;
    };

    bool allSettled (Recordings& list)
    {
        for (auto& item : list.getItems())
            if (item->isAnimating())
                return false;

        return true;
    }
}

/** From recordingsChanged with 1,000 recordings in 20 shows until the list is laid out with
    every row at its height and painted once (450 x 400). */
static void recordings_list_build_1000_ms (benchmark::State& state)
{
    ConsoleFolderOf1000 folder;
    Property<int> colourFilter { -1 };
    sigslot::signal_st<> expandAll;
    Recordings list (*folder.library, *folder.player, colourFilter, expandAll);
    list.setSize (450, 400);
    juce::Image image (juce::Image::ARGB, 450, 400, true);
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        folder.library->recordingsChanged (ConsoleFolderOf1000::numRecordings);

        while (! allSettled (list))
            pump();

        list.flushLayout();
        {
            juce::Graphics g (image);
            list.paintEntireComponent (g, true);
        }
        totalMs += msSince (start);
        ++runs;
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (recordings_list_build_1000_ms)->Iterations (10);

/** One scroll step (40 px) of a 450 x 400 list of 1,000 rows and its repaint. */
static void recordings_list_scroll_frame_ms (benchmark::State& state)
{
    ConsoleFolderOf1000 folder;
    Property<int> colourFilter { -1 };
    sigslot::signal_st<> expandAll;
    Recordings list (*folder.library, *folder.player, colourFilter, expandAll);
    list.setSize (450, 400);
    list.rebuild();

    while (! allSettled (list))
        pump();

    list.flushLayout();
    juce::Image image (juce::Image::ARGB, 450, 400, true);
    auto& viewport = list.getViewport();
    const auto maxY = list.getContent().getHeight() - viewport.getViewHeight();
    int y = 0;
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        y = y + 40 > maxY ? 0 : y + 40;
        const auto start = Clock::now();
        viewport.setViewPosition (0, y);
        {
            juce::Graphics g (image);
            list.paintEntireComponent (g, true);
        }
        totalMs += msSince (start);
        ++runs;
    }

    state.counters["value"] = totalMs / (double) runs;
    state.SetLabel ("ms");
}
BENCHMARK (recordings_list_scroll_frame_ms)->Iterations (200);

/** From Export clicked (the folder chooser answering at once) to the first progress value on
    the message thread: a one-hour 48 kHz stereo WAV with the loudness target on. */
static void export_click_to_progress_ms (benchmark::State& state)
{
    const auto temp = testsupport::createUniqueTempFolder ("export-click-bench");
    const auto folder = temp.getChildFile ("mine");
    const auto out = temp.getChildFile ("out");
    folder.createDirectory();
    out.createDirectory();
    juce::uint32 noise = 1;
    testsupport::writeWav (folder.getChildFile ("hour.wav"), 48000.0, 2, 48000LL * 3600, [&] (int, juce::int64) {
        noise = noise * 1664525u + 1013904223u;
        return (float) (noise >> 8) / 16777216.0f * 0.2f - 0.1f;
    });

    juce::AudioFormatManager formats;
    zorv::registerRecordingFormats (formats);
    juce::TimeSliceThread playerThread ("Bench player"), exportThread ("Bench export");
    playerThread.startThread();
    exportThread.startThread();
    {
        FilePlayer player (playerThread, formats);
        AudioExporter exporter (exportThread, formats);
        CorvaneContents library (&formats, temp.getChildFile ("names.settings"));
        sigslot::signal_st<> deleteRequested, deleteConfirmed;
        ExportPanel panel (exporter, player, library, deleteRequested, deleteConfirmed);
        panel.chooseFolder = [out] (const juce::File&, std::function<void (const juce::File&)> done) { done (out); };
        library.contentsPath.set (folder.getFullPathName());

        while (library.getNumRecordings() != 1 || library.loading.get())
            pump();

        player.files.set (library.getRecording (0)->files);
        library.selectionEnd.set (player.getLengthInSamples());
        library.selectedIndex.set (0);
        panel.getPlatformBox().setSelectedId (3, juce::sendNotificationSync);   // Spotify: -14 LUFS

        for (int i = 0; i < 20; ++i)
            pump();

        bool progressed = false, ended = false;
        Clock::time_point progressAt;
        sigslot::scoped_connection p = exporter.progress.changed.connect ([&] (double v) {
            if (v > 0.0 && ! progressed)
            {
                progressed = true;
                progressAt = Clock::now();
            }
        });
        sigslot::scoped_connection f = exporter.exportFinished.connect ([&] (AudioExporter::State) { ended = true; });
        double totalMs = 0.0;
        int runs = 0;

        for (auto _ : state)
        {
            progressed = ended = false;
            const auto start = Clock::now();
            panel.getExportButton().triggerClick();

            while (! progressed)
                pump();

            totalMs += std::chrono::duration<double, std::milli> (progressAt - start).count();
            ++runs;

            state.PauseTiming();
            exporter.cancel();

            while (! ended)
                pump();

            state.ResumeTiming();
        }

        state.counters["value"] = totalMs / (double) runs;
        state.SetLabel ("ms");
    }
    exportThread.stopThread (10000);
    playerThread.stopThread (5000);
    temp.deleteRecursively();
}
BENCHMARK (export_click_to_progress_ms)->Iterations (5);
