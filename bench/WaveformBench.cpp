#include "recordings/ui/WaveformPanel.h"
#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include "audio/recordings/RecordingFolders.h"
#include "recordings/ui/WaveformPanelRig.h"
#include "support/MessageLoop.h"
#include "support/WavFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
    /** A one-hour 48 kHz stereo recording in a temporary folder, written once per run, with
        200 user markers and 50 dropout ranges (two dropout cues 3 s apart every 72 s). */
    struct HourLongRecording
    {
        static constexpr int numMarkers = 200;
        static constexpr int numDropoutRanges = 50;

        static std::vector<recordingfolders::Cue> cues()
        {
            std::vector<recordingfolders::Cue> list;
            int id = 1;

            for (int i = 0; i < numMarkers; ++i)
                list.push_back ({ id++, (juce::int64) (9 + 18 * i) * 48000, "User" });

            for (int i = 0; i < numDropoutRanges; ++i)
                for (auto offset : { 30, 33 })
                    list.push_back ({ -(id++), (juce::int64) (offset + 72 * i) * 48000, "Dropout" });

            return list;
        }

        HourLongRecording()
        {
            file.getParentDirectory().createDirectory();

            // A cheap speech-like signal from a table: bursts under a slow envelope.
            std::vector<float> cycle (4800);
            for (size_t i = 0; i < cycle.size(); ++i)
                cycle[i] = (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (double) i / 48000.0);

            ok = testsupport::writeWav (
                file, 48000.0, 2, (juce::int64) 48000 * 3600, [&] (int channel, juce::int64 i) {
                    const auto envelope = (float) ((i / 12000) % 7) / 7.0f;
                    return cycle[(size_t) (i % 4800)] * envelope * (channel == 0 ? 0.9f : 0.7f);
                },
                16, recordingfolders::withCues ({}, cues()));
        }

        ~HourLongRecording() { folder.deleteRecursively(); }

        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmaro-bench-waveform", {}, false) };
        juce::File file { folder.getChildFile ("recordings").getChildFile ("hour.wav") };
        bool ok = false;
    };
}

// The overview strip shows the whole hour: the time from handing it the file until every bar
// of the first full overview is computed.
static void waveform_1h_overview_s (benchmark::State& state)
{
    static HourLongRecording recording;

    if (! recording.ok)
    {
        state.SkipWithError ("could not write the test recording");
        return;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    double seconds = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        WaveformThumbnail overview (formats, WaveformThumbnail::defaultLevelCurve());
        overview.setSize (800, 48);
        overview.barStep = 4;
        overview.unitsPerSecond = 1000.0;
        overview.pixelsPerMillisecond = 800.0 / 3600000.0;

        const auto started = juce::Time::getMillisecondCounterHiRes();
        overview.file = recording.file.getFullPathName();

        if (! testsupport::runMessageLoopUntil ([&] { return overview.isFullyComputed(); }, std::chrono::seconds (120)))
        {
            state.SkipWithError ("the overview was not computed in time");
            return;
        }

        seconds += (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;
        ++runs;
    }

    state.counters["value"] = seconds / runs;
    state.SetLabel ("s");
}
BENCHMARK (waveform_1h_overview_s)->Iterations (3)->Unit (benchmark::kMillisecond);

namespace
{
    /** The waveform panel as the recordings page has it (900 x 255) on a player and a library
        over the one-hour recording, the recording loaded and its waveform computed. */
    struct PanelOnHour : public WaveformPanelRig
    {
        explicit PanelOnHour (const HourLongRecording& recording) : WaveformPanelRig ("Bench player")
        {
            open (recording.folder.getChildFile ("names.settings"));
            library->contentsPath.set (recording.file.getParentDirectory().getFullPathName());

            if (! testsupport::runMessageLoopUntil ([&] { return ! library->loading.get() && library->getNumRecordings() == 1; },
                                                    std::chrono::seconds (60)))
            {
                error = "the library did not list the recording";
                return;
            }

            const auto& lists = library->getRecording (0)->markerLists;
            int userMarkers = 0;

            for (const auto& m : lists.markers)
                userMarkers += m.isStartMarker || m.isDropout ? 0 : 1;

            if (userMarkers != HourLongRecording::numMarkers || (int) lists.dropouts.size() != HourLongRecording::numDropoutRanges)
            {
                error = "the recording's markers were not read back";
                return;
            }

            makePanel (900, 255);
            library->selectedIndex = 0;
            player->files = library->getRecording (0)->files;
            player->setPosition ((juce::uint64) 48000 * 600);
            panel->updatePosition();

            if (! waitUntilComputed())
                error = "the waveform was not computed in time";
        }

        bool waitUntilComputed()
        {
            return testsupport::runMessageLoopUntil (
                [&] { return panel->getThumbnail().isFullyComputed() && panel->getOverview().getThumbnail().isFullyComputed(); },
                std::chrono::seconds (120));
        }

        void paint()
        {
            juce::Graphics g (image);
            panel->paintEntireComponent (g, true);
        }

        juce::Image image { juce::Image::ARGB, 900, 255, true };
        const char* error = nullptr;
    };

    double msSince (double startMs) { return juce::Time::getMillisecondCounterHiRes() - startMs; }
}

// One 50 ms tick of the panel's timer while the hour plays: the position moves on by 50 ms,
// the panel hands it to every layer, and the whole panel is painted.
static void waveform_scroll_frame_ms (benchmark::State& state)
{
    static HourLongRecording recording;
    PanelOnHour f (recording);

    if (f.error != nullptr)
    {
        state.SkipWithError (f.error);
        return;
    }

    auto position = f.player->getPosition();
    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        position += 2400;
        f.player->setPosition (position);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        f.panel->updatePosition();
        f.paint();
        totalMs += msSince (started);
        ++runs;

        // What the worker computed meanwhile reaches the message thread between ticks.
        testsupport::drainMessageLoop();
    }

    state.counters["value"] = totalMs / runs;
    state.SetLabel ("ms");
}
BENCHMARK (waveform_scroll_frame_ms)->Iterations (400)->Unit (benchmark::kMillisecond);

// From a click on zoom in to the main waveform painted with every one of its new bars.
static void waveform_zoom_settle_ms (benchmark::State& state)
{
    static HourLongRecording recording;
    PanelOnHour f (recording);

    if (f.error != nullptr)
    {
        state.SkipWithError (f.error);
        return;
    }

    double totalMs = 0.0;
    int runs = 0;

    for (auto _ : state)
    {
        // Back to the opening zoom, settled, outside the measurement.
        f.panel->zoom = 1.0;

        if (! f.waitUntilComputed())
        {
            state.SkipWithError ("the waveform was not computed in time");
            return;
        }

        const auto started = juce::Time::getMillisecondCounterHiRes();
        f.panel->getZoomInButton().triggerClick();

        // The click arrives through the message loop; then the worker computes the new bars.
        if (! testsupport::runMessageLoopUntil ([&] { return f.panel->zoom.get() == 0.5 && f.panel->getThumbnail().isFullyComputed(); },
                                                std::chrono::seconds (60)))
        {
            state.SkipWithError ("the zoomed waveform was not computed in time");
            return;
        }

        f.paint();
        totalMs += msSince (started);
        ++runs;
    }

    state.counters["value"] = totalMs / runs;
    state.SetLabel ("ms");
}
BENCHMARK (waveform_zoom_settle_ms)->Iterations (10)->Unit (benchmark::kMillisecond);
