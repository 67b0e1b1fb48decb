#include "audio/dsp/AutoGainControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    juce::AudioBuffer<float> stereoTone (int length, float amplitude, double rate = 48000.0)
    {
        juce::AudioBuffer<float> b (2, length);

        for (int i = 0; i < length; ++i)
        {
            b.setSample (0, i, amplitude * (float) std::sin (2.0 * pi * 1000.0 * i / rate));
            b.setSample (1, i, amplitude * (float) std::sin (2.0 * pi * 300.0 * i / rate));
        }

        return b;
    }

    void processInBlocks (AutoGainControl& agc, juce::AudioBuffer<float>& b, int blockSize)
    {
        juce::MidiBuffer midi;

        for (int start = 0; start < b.getNumSamples(); start += blockSize)
        {
            const auto n = std::min (blockSize, b.getNumSamples() - start);
            juce::AudioBuffer<float> view (b.getArrayOfWritePointers(), b.getNumChannels(), start, n);
            agc.processBlock (view, midi);
        }
    }
}

TEST (GainControl, FixedGainScalesEveryChannel)
{
    AutoGainControl agc (AutoGainControl::fixedGain, 6, 48000.0, 32768);
    auto b = stereoTone (1000, 0.25f);
    const auto original = b;
    processInBlocks (agc, b, 32768);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR (b.getSample (c, i), original.getSample (c, i) * 1.9953f, 1.0e-5f);
}

TEST (GainControl, ModesWorkOnChannelZeroAndLeaveChannelOneBitIdentical)
{
    for (const auto mode : { AutoGainControl::compressorLevelling, AutoGainControl::speechGainControl })
    {
        AutoGainControl agc (mode, 0, 48000.0, 32768);
        auto b = stereoTone (48000 * 5, 0.01f);
        const auto original = b;
        processInBlocks (agc, b, 32768);

        EXPECT_EQ (std::memcmp (b.getReadPointer (1), original.getReadPointer (1), sizeof (float) * (size_t) b.getNumSamples()), 0)
            << "mode " << mode;
        EXPECT_GT (b.getMagnitude (0, 48000 * 4, 48000), original.getMagnitude (0, 48000 * 4, 48000) * 2.0f)
            << "mode " << mode << " should raise quiet speech";
    }
}

TEST (GainControl, SpeechControlAt44100HzLeavesTheAudioUnchanged)
{
    AutoGainControl agc (AutoGainControl::speechGainControl, 0, 44100.0, 32768);
    EXPECT_FALSE (agc.isSpeechControlConfigured());

    auto b = stereoTone (100000, 0.01f, 44100.0);
    const auto original = b;
    processInBlocks (agc, b, 32768);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (b.getReadPointer (c), original.getReadPointer (c), sizeof (float) * 100000), 0);
}

TEST (GainControl, SpeechControlConfigurationAtTheExporterBlockSize)
{
    AutoGainControl agc (AutoGainControl::speechGainControl, 0, 48000.0, 32768);
    ASSERT_TRUE (agc.isSpeechControlConfigured());

    const auto& core = agc.getSpeechCore();
    EXPECT_EQ (core.ringLength, 2);
    EXPECT_EQ (core.minimumSpan, 1);
    EXPECT_EQ (core.holdCount, 4);
    EXPECT_EQ (core.framesPerUpdate, 1);
    EXPECT_FLOAT_EQ (agc.getSpeechState().gain, 1.0f);

    // The update size is rounded up to whole frames; bad sizes and rates are refused.
    AutoGainCore other;
    AutoGainState state;
    AutoGainParams params;
    AutoGainCore::setDefaults (params);
    EXPECT_EQ (AutoGainCore::configure (other, state, params, 48000.0, 32768, 40000), AutoGainCore::ok);
    EXPECT_EQ (other.updateSize, 65536);
    EXPECT_EQ (other.framesPerUpdate, 2);
    EXPECT_EQ (AutoGainCore::configure (other, state, params, 48000.0, 0, 100), AutoGainCore::invalidSize);
    EXPECT_EQ (AutoGainCore::configure (other, state, params, 48000.0, 100, 99), AutoGainCore::invalidSize);
    EXPECT_EQ (AutoGainCore::configure (other, state, params, 44100.0, 100, 100), AutoGainCore::unsupportedRate);
    AutoGainCore::free (state);
}

TEST (GainControl, SpeechControlRaisesQuietSpeechAtMost30dBAndHoldsTheFirstUpdate)
{
    AutoGainControl agc (AutoGainControl::speechGainControl, 0, 48000.0, 32768);

    // A 1 kHz tone sits in the detector's band: -50 dBFS asks for 45 dB, the limit is 30.
    auto b = stereoTone (48000 * 40, std::pow (10.0f, -50.0f / 20.0f));
    const auto original = b;
    processInBlocks (agc, b, 32768);

    // The first update period runs at unity.
    for (int i = 0; i < 32768; i += 97)
        ASSERT_EQ (b.getSample (0, i), original.getSample (0, i));

    const auto gainDb = gainToDecibels (agc.getSpeechState().gain);
    EXPECT_GT (gainDb, 25.0f);
    EXPECT_LE (gainDb, 30.01f);
}

TEST (GainControl, SpeechControlLowersLoudSpeechBySeventeenHundredthsOfTheExcess)
{
    AutoGainControl agc (AutoGainControl::speechGainControl, 0, 48000.0, 32768);

    // Peaks at 0 dBFS are 5 dB over the -5 dBFS goal: the gain settles near -0.85 dB.
    auto b = stereoTone (48000 * 60, 1.0f);
    processInBlocks (agc, b, 32768);

    EXPECT_NEAR (gainToDecibels (agc.getSpeechState().gain), -0.85f, 0.3f);
}

TEST (GainControl, CompressorSettlesAtEightDecibelsOfReductionTenOverThreshold)
{
    AutoGainControl agc (AutoGainControl::compressorLevelling, 0, 48000.0, 32768);
    auto* compressor = agc.getCompressor();
    ASSERT_NE (compressor, nullptr);
    EXPECT_NEAR (compressor->getThreshold().db, -35.0f, 1.0e-4f);
    EXPECT_NEAR (compressor->getRatio().slope, 0.8f, 1.0e-4f);
    EXPECT_NEAR (compressor->getMakeup().db, 17.0f, 1.0e-4f);
    EXPECT_TRUE (compressor->getKnee().softKnee);
    EXPECT_NEAR (compressor->getAttack().coefficient, 8.0f / 480.0f, 1.0e-5f);

    // A steady level of -25 dB (a square wave has one magnitude throughout).
    const auto level = std::pow (10.0f, -25.0f / 20.0f);
    juce::AudioBuffer<float> b (1, 48000);

    for (int i = 0; i < 48000; ++i)
        b.setSample (0, i, (i / 50) % 2 == 0 ? level : -level);

    processInBlocks (agc, b, 32768);

    EXPECT_NEAR (compressor->getEnvelope(), 8.0f, 0.01f);
    EXPECT_NEAR (gainToDecibels (std::abs (b.getSample (0, 47999))), -16.0f, 0.05f);
}
