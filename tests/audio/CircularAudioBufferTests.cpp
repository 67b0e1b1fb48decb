#include "audio/streams/CircularAudioBuffer.h"

#include <gtest/gtest.h>

namespace
{
    juce::AudioBuffer<float> ramp (int channels, int n, float start = 1.0f, float channelStep = 100.0f)
    {
        juce::AudioBuffer<float> b (channels, n);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, start + (float) i + channelStep * (float) ch);

        return b;
    }
}

TEST (CircularAudioBuffer, OneSlotStaysFreeAndExcessIsDropped)
{
    CircularAudioBuffer ring (8, 1);
    EXPECT_EQ (ring.getNumFree(), 7);

    ring.write (ramp (1, 10));
    EXPECT_EQ (ring.getNumReady(), 7);
    EXPECT_EQ (ring.getNumFree(), 0);

    juce::AudioBuffer<float> out (1, 10);
    out.applyGain (0.0f);
    ring.read (out);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (out.getSample (0, i), i < 7 ? 1.0f + (float) i : 0.0f) << i;

    EXPECT_EQ (ring.getNumReady(), 0);
}

TEST (CircularAudioBuffer, EmptyReadIsSilentAndWrapsKeepOrder)
{
    CircularAudioBuffer ring (8, 2);

    juce::AudioBuffer<float> out (2, 4);
    out.setSample (0, 0, 5.0f);
    ring.read (out);
    EXPECT_EQ (out.getMagnitude (0, 4), 0.0f);
    EXPECT_EQ (ring.getNumFree(), 7);

    ring.write (ramp (2, 5));
    ring.read (out);                   // 4 out, 1 left at index 4
    ring.write (ramp (2, 6, 10.0f));   // wraps past the end

    juce::AudioBuffer<float> all (2, 7);
    ring.read (all);
    const float expectedLeft[] = { 5, 10, 11, 12, 13, 14, 15 };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (all.getSample (0, i), expectedLeft[i]) << i;
        EXPECT_EQ (all.getSample (1, i), expectedLeft[i] + 100.0f) << i;
    }
}

TEST (CircularAudioBuffer, ChannelCountsMixUpAndDown)
{
    {
        // Stereo ring read into mono: the average.
        CircularAudioBuffer ring (16, 2);
        ring.write (ramp (2, 4));
        juce::AudioBuffer<float> mono (1, 4);
        ring.read (mono);
        EXPECT_FLOAT_EQ (mono.getSample (0, 1), (2.0f + 102.0f) / 2.0f);
    }
    {
        // Stereo block into a mono ring: stored as the average.
        CircularAudioBuffer ring (16, 1);
        ring.write (ramp (2, 4));
        juce::AudioBuffer<float> mono (1, 4);
        ring.read (mono);
        EXPECT_FLOAT_EQ (mono.getSample (0, 3), (4.0f + 104.0f) / 2.0f);
    }
    {
        // Mono block into a stereo ring, read as stereo: half level in both channels.
        CircularAudioBuffer ring (16, 2);
        ring.write (ramp (1, 4));
        juce::AudioBuffer<float> stereo (2, 4);
        ring.read (stereo);
        EXPECT_FLOAT_EQ (stereo.getSample (0, 2), 1.5f);
        EXPECT_FLOAT_EQ (stereo.getSample (1, 2), 1.5f);
    }
}

TEST (CircularAudioBuffer, ResetForgetsEverything)
{
    CircularAudioBuffer ring (32, 2);
    ring.write (ramp (2, 20));
    ring.reset();
    EXPECT_EQ (ring.getNumReady(), 0);
    EXPECT_EQ (ring.getNumFree(), 31);
}

TEST (CircularAudioBuffer, OneProducerAndOneConsumerThreadKeepEverySample)
{
    CircularAudioBuffer ring (64, 1);
    constexpr int total = 200000;
    std::atomic<bool> ok { true };

    std::thread producer ([&] {
        juce::AudioBuffer<float> block (1, 17);
        int next = 0;

        while (next < total)
        {
            const auto n = juce::jmin (17, total - next, ring.getNumFree());

            if (n == 0)
            {
                std::this_thread::yield();
                continue;
            }

            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 1, n);

            for (int i = 0; i < n; ++i)
                view.setSample (0, i, (float) (next + i));

            ring.write (view);
            next += n;
        }
    });

    int expected = 0;
    juce::AudioBuffer<float> out (1, 13);

    while (expected < total)
    {
        const auto n = juce::jmin (13, ring.getNumReady());

        if (n == 0)
        {
            std::this_thread::yield();
            continue;
        }

        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 1, n);
        ring.read (view);

        for (int i = 0; i < n; ++i)
            ok = ok && view.getSample (0, i) == (float) (expected + i);

        expected += n;
    }

    producer.join();
    EXPECT_TRUE (ok);
}
