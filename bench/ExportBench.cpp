#include "audio/export/AudioExporter.h"
#include "audio/formats/LameAudioFormat.h"
#include "support/MessageLoop.h"
#include "support/TestProgrammes.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    /** Seconds taken by a command, or a negative value when it failed. */
    double timeCommand (const juce::StringArray& args)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::ChildProcess process;

        if (! process.start (args, juce::ChildProcess::wantStdErr))
            return -1.0;

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);

        if (process.getExitCode() != 0)
        {
            std::cerr << output << std::endl;
            return -1.0;
        }

        return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
}

/** Our loudness-normalised MP3 export of 30 minutes of 48 kHz stereo, against ffmpeg's
    loudnorm filter feeding libmp3lame at the same bit rate, quality and target, on the same
    file in the same run. The figure is our time divided by ffmpeg's. */
static void export_loudnorm_mp3_time_vs_ffmpeg (benchmark::State& state)
{
    const auto folder = juce::File::createTempFile ("velmaro-export-bench");
    folder.createDirectory();
    const auto source = folder.getChildFile ("programme.wav");

    if (! testsupport::writeProgrammeWav (source, 48000.0, 2, 30.0 * 60.0, -20.0, 24))
    {
        state.SkipWithError ("cannot write the programme");
        folder.deleteRecursively();
        return;
    }

    // The Himalaya preset: MP3 at 48000 Hz, 256 kbit/s, -14 LUFS.
    AudioExporter::ExportSettings settings;

    for (const auto& preset : exportPresets())
        if (preset.name == "Himalaya")
            settings = preset.settings;

    double ratio = 0.0;

    for (auto _ : state)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        formats.registerFormat (new zorv::LAMEEncoderAudioFormat(), false);
        juce::TimeSliceThread thread ("Export bench");
        thread.startThread();

        double ours = 0.0;

        {
            AudioExporter exporter (thread, formats);
            exporter.settings.set (settings);
            bool done = false;
            AudioExporter::State result = AudioExporter::Idle;
            exporter.exportFinished.connect ([&] (AudioExporter::State s) { done = true; result = s; });

            ExportItem item;
            item.sourceFiles.add (source.getFullPathName());
            item.destination = folder.getChildFile ("ours.mp3").getFullPathName();
            item.normaliseLoudness = true;

            const auto start = juce::Time::getMillisecondCounterHiRes();
            exporter.exportFile ({ item });
            testsupport::runMessageLoopUntil ([&] { return done; }, std::chrono::minutes (20));
            ours = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

            if (result != AudioExporter::Finished)
            {
                state.SkipWithError (("export failed: " + exporter.getFailureReason()).toRawUTF8());
                break;
            }
        }

        thread.stopThread (10000);

        const auto theirs = timeCommand ({ "ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-y",
                                           "-i", source.getFullPathName(),
                                           "-af", "loudnorm=I=-14:TP=-1:LRA=11",
                                           "-ar", "48000", "-c:a", "libmp3lame", "-b:a", "256k",
                                           "-compression_level", "2",
                                           folder.getChildFile ("ffmpeg.mp3").getFullPathName() });

        if (theirs <= 0.0)
        {
            state.SkipWithError ("ffmpeg failed");
            break;
        }

        std::cerr << "export: " << ours << " s, ffmpeg loudnorm + libmp3lame: " << theirs << " s" << std::endl;
        ratio = ours / theirs;
    }

    folder.deleteRecursively();
    state.counters["value"] = ratio;
    state.SetLabel ("x");
}
BENCHMARK (export_loudnorm_mp3_time_vs_ffmpeg)->Iterations (1)->Unit (benchmark::kSecond);
