#include "ui/toolkit/widgets/WaveformThumbnail.h"

#include "support/MessageLoop.h"
#include "support/WavFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    /** A one-hour 48 kHz stereo recording in a temporary folder, written once per run. */
    struct HourLongRecording
    {
        HourLongRecording()
        {
            folder.createDirectory();

            // A cheap speech-like signal from a table: bursts under a slow envelope.
            std::vector<float> cycle (4800);
            for (size_t i = 0; i < cycle.size(); ++i)
                cycle[i] = (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (double) i / 48000.0);

            ok = testsupport::writeWav (file, 48000.0, 2, (juce::int64) 48000 * 3600, [&] (int channel, juce::int64 i) {
                const auto envelope = (float) ((i / 12000) % 7) / 7.0f;
                return cycle[(size_t) (i % 4800)] * envelope * (channel == 0 ? 0.9f : 0.7f);
            });
        }

        ~HourLongRecording() { folder.deleteRecursively(); }

        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("velmaro-bench-waveform", {}, false) };
        juce::File file { folder.getChildFile ("hour.wav") };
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
