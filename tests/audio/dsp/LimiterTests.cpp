#include "audio/dsp/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
    using Generator = std::function<float (int channel, int index)>;

    juce::AudioBuffer<float> makeSignal (int channels, int length, const Generator& g)
    {
        juce::AudioBuffer<float> b (channels, length);

        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                b.setSample (c, i, g (c, i));

        return b;
    }

    /** Runs the signal through the limiter in blocks of the given size; returns the output. */
    juce::AudioBuffer<float> limit (Limiter& limiter, const juce::AudioBuffer<float>& input, int blockSize)
    {
        juce::AudioBuffer<float> out (input);

        for (int start = 0; start < out.getNumSamples(); start += blockSize)
        {
            const auto n = std::min (blockSize, out.getNumSamples() - start);
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
            limiter.process (view);
        }

        return out;
    }

    float largestMagnitude (const juce::AudioBuffer<float>& b)
    {
        float peak = 0.0f;

        for (int c = 0; c < b.getNumChannels(); ++c)
            peak = std::max (peak, b.getMagnitude (c, 0, b.getNumSamples()));

        return peak;
    }

    constexpr double limiterPi = 3.14159265358979323846;
}

TEST (Limiter, NoOutputSampleExceedsTheCeilingOnHardSignals)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-2.0f, 2.0f);
    std::vector<float> noiseTable (48000 * 2);

    for (auto& v : noiseTable)
        v = noise (random);

    struct Case
    {
        const char* name;
        int channels;
        Generator generator;
    };

    const Case signals[] = {
        { "full-scale square", 2, [] (int, int i) { return (i / 120) % 2 == 0 ? 1.0f : -1.0f; } },
        { "full-scale square, mono", 1, [] (int, int i) { return (i / 24) % 2 == 0 ? 1.0f : -1.0f; } },
        { "impulse train", 2, [] (int c, int i) { return i % 100 == c * 7 ? 1.0f : 0.0f; } },
        { "impulse train at +6 dBFS", 2, [] (int, int i) { return i % 1000 == 0 ? 2.0f : 0.0f; } },
        { "sparse +12 dBFS impulses", 2, [] (int, int i) { return i % 9600 == 500 ? -4.0f : 0.0f; } },
        { "float sine at +12 dBFS", 2, [] (int, int i) { return 4.0f * (float) std::sin (2.0 * limiterPi * 997.0 * i / 48000.0); } },
        { "float square at +18 dBFS", 2, [] (int c, int i) { return ((i + c * 13) / 37) % 2 == 0 ? 8.0f : -8.0f; } },
        { "silence then full-scale step", 2, [] (int, int i) { return i < 20000 ? 0.0f : 1.0f; } },
        { "bursts of +6 dBFS noise", 2, [&noiseTable] (int c, int i) { return (i / 4800) % 2 == 0 ? noiseTable[(size_t) (2 * i + c) % noiseTable.size()] : 0.0f; } },
        { "decaying spikes over quiet tone", 2, [] (int, int i) { return 0.2f * (float) std::sin (2.0 * limiterPi * 220.0 * i / 48000.0) + (i % 2400 == 0 ? 3.0f * std::exp (-(float) i / 40000.0f) : 0.0f); } },
    };

    struct Setting
    {
        double rate;
        float ceiling;
        int blockSize;
    };
    const Setting settings[] = {
        { 48000.0, 1.0f, 32768 },
        { 48000.0, 1.0f, 333 },
        { 44100.0, 1.0f, 32768 },
        { 48000.0, 0.85f, 1024 },   // a ceiling of -3 dB
    };

    for (const auto& setting : settings)
    {
        for (const auto& s : signals)
        {
            Limiter limiter;
            auto p = limiter.params.get();
            p.ceiling = setting.ceiling;
            limiter.params.set (p);
            limiter.sampleRate.set (setting.rate);
            limiter.numChannels.set ((std::uint64_t) s.channels);

            const auto input = makeSignal (s.channels, 96000, s.generator);
            const auto output = limit (limiter, input, setting.blockSize);
            const auto ceiling = std::pow (10.0f, limiter.getCeilingDb() / 20.0f);

            EXPECT_LE (largestMagnitude (output), ceiling)
                << s.name << " at " << setting.rate << " Hz, ceiling " << limiter.getCeilingDb()
                << " dB, blocks of " << setting.blockSize;
        }
    }
}

TEST (Limiter, QuietAudioPassesUnchangedDelayedBy32Samples)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (2);

    // Peaks at -1.5 dBFS never reach the knee.
    const auto input = makeSignal (2, 5000, [] (int c, int i) {
        return 0.84f * (float) std::sin (2.0 * limiterPi * (440.0 + 100.0 * c) * i / 48000.0);
    });
    const auto output = limit (limiter, input, 1000);

    for (int c = 0; c < 2; ++c)
    {
        for (int i = 0; i < Limiter::delaySamples; ++i)
            ASSERT_EQ (output.getSample (c, i), 0.0f);

        for (int i = Limiter::delaySamples; i < 5000; ++i)
            ASSERT_EQ (output.getSample (c, i), input.getSample (c, i - Limiter::delaySamples)) << i;
    }
}

TEST (Limiter, FullScaleSineSettlesOneDecibelDown)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (1);

    const auto input = makeSignal (1, 48000, [] (int, int i) { return (float) std::sin (2.0 * limiterPi * 1000.0 * i / 48000.0); });
    const auto output = limit (limiter, input, 4096);

    EXPECT_NEAR (limiter.getEnvelope(), 1.0f, 0.05f);
    EXPECT_NEAR (gainToDecibels (output.getMagnitude (0, 24000, 24000)), -1.0f, 0.1f);
}

TEST (Limiter, SpikeIsLoweredBeforeItLeavesTheDelayLine)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (1);

    juce::AudioBuffer<float> b (1, 200);
    b.clear();
    b.setSample (0, 10, 2.0f);   // +6 dBFS
    limiter.process (b);

    const auto out = b.getSample (0, 10 + Limiter::delaySamples);
    EXPECT_NEAR (gainToDecibels (out) - gainToDecibels (2.0f), -7.0f, 0.2f);
}

TEST (Limiter, ReleaseKeepsThe48kHzStepUntilParamsChange)
{
    Limiter limiter;
    limiter.sampleRate.set (44100.0);
    EXPECT_NEAR (limiter.getRelease().step, 7.0f / 2400.0f, 1.0e-8f);
    EXPECT_FLOAT_EQ (limiter.getAttack().sampleRate, 44100.0f);

    auto p = limiter.params.get();
    p.threshold = 0.5001f;
    limiter.params.set (p);
    EXPECT_NEAR (limiter.getRelease().step, 7.0f / 2205.0f, 1.0e-8f);
}

TEST (Limiter, ChangingTheChannelCountClearsTheDelayLines)
{
    Limiter limiter;
    limiter.sampleRate.set (48000.0);
    limiter.numChannels.set (1);

    auto loud = makeSignal (1, 100, [] (int, int) { return 0.5f; });
    limiter.process (loud);

    limiter.numChannels.set (2);
    auto silent = makeSignal (2, 32, [] (int, int) { return 0.0f; });
    limiter.process (silent);
    EXPECT_EQ (largestMagnitude (silent), 0.0f);
}
