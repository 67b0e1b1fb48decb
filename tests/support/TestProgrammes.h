#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <ebur128.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace testsupport
{
    /** A stationary speech-like stereo programme: pinkish noise below about 6 kHz shaped into
        syllables of about 2.5 per second, partly correlated between the channels. Deterministic. */
    class SpeechLikeProgramme
    {
    public:
        explicit SpeechLikeProgramme (double rate, std::uint32_t seed = 0x9e3779b9u)
            : sampleRate (rate), state (seed == 0 ? 1u : seed) {}

        /** Fills the block (one or two channels) with the next samples at this gain. */
        void render (juce::AudioBuffer<float>& block, float gain)
        {
            const auto channels = block.getNumChannels();

            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto t = (double) index++ / sampleRate;
                const auto envelope = (float) (0.15 + 0.85 * std::pow (std::abs (std::sin (3.14159265 * 2.5 * t)), 2.0));
                const auto common = pink (0, white());
                const auto left = band (0, 0.7f * common + 0.3f * pink (1, white()));
                const auto right = band (1, 0.7f * common + 0.3f * pink (2, white()));

                block.setSample (0, i, gain * envelope * left);

                if (channels > 1)
                    block.setSample (1, i, gain * envelope * right);
            }
        }

    private:
        float white()
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return (float) state / 2147483648.0f - 1.0f;
        }

        // Paul Kellet's economy pink filter, one per voice.
        float pink (int voice, float w)
        {
            auto& b = filters[voice];
            b[0] = 0.99765f * b[0] + w * 0.0990460f;
            b[1] = 0.96300f * b[1] + w * 0.2965164f;
            b[2] = 0.57000f * b[2] + w * 1.0526913f;
            return 0.25f * (b[0] + b[1] + b[2] + w * 0.1848f);
        }

        // Two one-pole low-passes near 6 kHz: speech has little above that.
        float band (int channel, float x)
        {
            auto& z = lowPass[channel];
            z[0] += lowPassCoefficient * (x - z[0]);
            z[1] += lowPassCoefficient * (z[0] - z[1]);
            return 1.5f * z[1];
        }

        double sampleRate;
        float lowPassCoefficient = (float) (1.0 - std::exp (-2.0 * 3.14159265 * 6000.0 / sampleRate));
        float lowPass[2][2] {};
        std::uint32_t state;
        std::int64_t index = 0;
        float filters[3][3] {};
    };

    /** Integrated loudness of a buffer, in LUFS, by libebur128. */
    inline double measureLoudness (const juce::AudioBuffer<float>& b, double rate)
    {
        auto* st = ebur128_init ((unsigned int) b.getNumChannels(), (unsigned long) rate, EBUR128_MODE_I);
        std::vector<float> interleaved ((size_t) (b.getNumChannels() * b.getNumSamples()));

        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int c = 0; c < b.getNumChannels(); ++c)
                interleaved[(size_t) (i * b.getNumChannels() + c)] = b.getSample (c, i);

        ebur128_add_frames_float (st, interleaved.data(), (size_t) b.getNumSamples());
        double loudness = 0.0;
        ebur128_loudness_global (st, &loudness);
        ebur128_destroy (&st);
        return loudness;
    }

    /** The gain that brings the programme to the wanted loudness, measured over its first
        seconds (it is stationary). */
    inline float gainForLoudness (double rate, int channels, double wantedLufs, double seconds = 20.0)
    {
        SpeechLikeProgramme probe (rate);
        juce::AudioBuffer<float> b (channels, (int) (rate * seconds));
        probe.render (b, 1.0f);
        return (float) std::pow (10.0, (wantedLufs - measureLoudness (b, rate)) / 20.0);
    }

    /** Writes a WAV file of the programme at the given loudness, in blocks. */
    inline bool writeProgrammeWav (const juce::File& file, double rate, int channels, double seconds,
                                   double lufs, int bitsPerSample = 24,
                                   const juce::StringPairArray& metadata = {})
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);

        if (! stream->openedOk())
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int) channels,
                                                                              bitsPerSample, metadata, 0));

        if (writer == nullptr)
            return false;

        stream.release();

        const auto gain = gainForLoudness (rate, channels, lufs, std::min (seconds, 20.0));
        SpeechLikeProgramme programme (rate);
        juce::AudioBuffer<float> block (channels, 65536);
        auto remaining = (std::int64_t) (rate * seconds);

        while (remaining > 0)
        {
            const auto n = (int) std::min<std::int64_t> (remaining, block.getNumSamples());
            block.setSize (channels, n, false, false, true);
            programme.render (block, gain);

            if (! writer->writeFromAudioSampleBuffer (block, 0, n))
                return false;

            remaining -= n;
        }

        return true;
    }

    /** Loudness figures of a file as ffmpeg's ebur128 filter measures them. */
    struct FfmpegLoudness
    {
        bool ok = false;
        double integrated = 0.0;   // LUFS
        double truePeak = 0.0;     // dBTP
        juce::String output;
    };

    inline FfmpegLoudness measureWithFfmpeg (const juce::File& file)
    {
        FfmpegLoudness result;
        juce::ChildProcess ffmpeg;
        const juce::StringArray args { "ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", file.getFullPathName(),
                                       "-filter_complex", "ebur128=peak=true", "-f", "null", "-" };

        if (! ffmpeg.start (args))
            return result;

        result.output = ffmpeg.readAllProcessOutput();
        ffmpeg.waitForProcessToFinish (60000);

        // The summary comes last; take the last "I:" and "Peak:" lines.
        const auto summary = result.output.fromLastOccurrenceOf ("Summary:", false, false);
        const auto integrated = summary.fromFirstOccurrenceOf ("I:", false, false).trimStart();
        const auto peak = summary.fromFirstOccurrenceOf ("Peak:", false, false).trimStart();

        if (summary.isEmpty() || integrated.isEmpty() || peak.isEmpty())
            return result;

        result.integrated = integrated.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        result.truePeak = peak.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        result.ok = ffmpeg.getExitCode() == 0;
        return result;
    }
}
