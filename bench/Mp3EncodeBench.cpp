#include "audio/formats/LameAudioFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
    constexpr double encodeSampleRate = 48000.0;
    constexpr int seconds = 600;

    /** Ten minutes of a changing two-tone signal with a little noise, in 16 bits as a
        recorder would deliver it, so that both encoders get exactly the same samples. */
    juce::AudioBuffer<float> makeProgramme()
    {
        const int n = (int) encodeSampleRate * seconds;
        juce::AudioBuffer<float> buffer (2, n);
        juce::Random random (12);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* d = buffer.getWritePointer (ch);

            for (int i = 0; i < n; ++i)
            {
                const auto t = (double) i / encodeSampleRate;
                const auto v = 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 30.0 * ch + 5.0 * std::sin (t)) * t)
                             + 0.05 * (random.nextFloat() - 0.5f);
                d[i] = std::round ((float) v * 32767.0f) / 32768.0f;
            }
        }

        return buffer;
    }

    double secondsOf (std::function<bool()> work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const bool ok = work();
        const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        return ok ? elapsed : -1.0;
    }
}

// Our encoder against the command-line encoder of the same library, at the export preset
// for 48 kHz MP3 (256 kbit/s constant, stereo, quality 2), in the same run. The value is
// our time divided by the command line's (below 1: we are faster), as every ratio of ours is.
static void mp3_encode_time_vs_lame (benchmark::State& state)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("velmaro-mp3-bench", "", false);
    folder.createDirectory();

    const auto source = folder.getChildFile ("programme.wav");
    const auto programme = makeProgramme();

    {
        juce::WavAudioFormat wav;
        auto out = source.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out.get(), encodeSampleRate, 2, 16, {}, 0));
        out.release();
        writer->writeFromAudioSampleBuffer (programme, 0, programme.getNumSamples());
    }

    zorv::LAMEEncoderAudioFormat format;
    constexpr int preset256 = 2;
    double ours = 0.0, theirs = 0.0;

    for (auto _ : state)
    {
        const auto ourFile = folder.getChildFile ("ours.mp3");
        const auto lameFile = folder.getChildFile ("lame.mp3");
        ourFile.deleteFile();
        lameFile.deleteFile();

        ours = secondsOf ([&] {
            juce::StringPairArray metadata;
            metadata.set (RecordingConstants::ignoreSeekTableKey, "");
            auto out = ourFile.createOutputStream();
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out.get(), encodeSampleRate, 2, 16, metadata, preset256));

            if (writer == nullptr)
                return false;

            out.release();
            return writer->writeFromAudioSampleBuffer (programme, 0, programme.getNumSamples());
        });

        theirs = secondsOf ([&] {
            juce::ChildProcess lame;

            if (! lame.start (juce::StringArray { "lame", "--silent", "-q", "2", "--cbr", "-b", "256", "-m", "s",
                                                  "--resample", "48", source.getFullPathName(), lameFile.getFullPathName() }))
                return false;

            lame.readAllProcessOutput();
            return lame.waitForProcessToFinish (600000) && lame.getExitCode() == 0;
        });

        if (ours <= 0.0 || theirs <= 0.0)
        {
            state.SkipWithError ("an encoder failed");
            break;
        }
    }

    folder.deleteRecursively();

    state.counters["value"] = theirs > 0.0 ? ours / theirs : 0.0;
    state.counters["ours_s"] = ours;
    state.counters["lame_s"] = theirs;
    state.SetLabel ("x");
}

BENCHMARK (mp3_encode_time_vs_lame)->Iterations (1)->Unit (benchmark::kSecond);
