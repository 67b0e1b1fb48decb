#include "audio/AudioTestSupport.h"
#include "audio/streams/FilePlayer.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/WavFiles.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    constexpr int playerBlockSize = 512;

    struct FilePlayback : public ::testing::Test
    {
        audiotest::TempFolder temp;
        juce::AudioFormatManager formats;
        juce::TimeSliceThread thread { "player test" };
        std::unique_ptr<FilePlayer> player;
        juce::AudioBuffer<float> block { 2, playerBlockSize };

        FilePlayback()
        {
            formats.registerBasicFormats();
            thread.startThread();
        }

        ~FilePlayback() override
        {
            player.reset();
            thread.signalThreadShouldExit();
            thread.notify();
            thread.stopThread (10000);
        }

        void makePlayer (double rate = 48000.0, float gain = 1.0f)
        {
            player = std::make_unique<FilePlayer> (thread, formats, gain);
            player->sampleRate.set (rate);
            player->blockSize.set ((juce::uint64) playerBlockSize);
        }

        /** A stereo file whose sample i holds i / length on the left and the constant 0.5 on
            the right, so that positions and gains both show. */
        juce::String writeFile (const juce::String& name, juce::int64 length, double rate = 48000.0)
        {
            const auto f = temp.file (name);
            EXPECT_TRUE (testsupport::writeWav (
                f, rate, 2, length,
                [length] (int ch, juce::int64 i) { return ch == 0 ? (float) ((double) i / (double) length) : 0.5f; }, 32));
            return f.getFullPathName();
        }

        /** One device block, as the output callback asks for it; false when the read-ahead
            was behind and nothing played. */
        bool renderBlock()
        {
            block.clear();
            const auto before = player->getPosition();
            player->readNextBlock (block);
            return player->getPosition() != before;
        }

        /** Renders until the player has played up to `end`, collecting what it played by
            position (both channels). */
        std::vector<std::array<float, 2>> playUntil (juce::uint64 end)
        {
            std::vector<std::array<float, 2>> played;
            const auto deadline = juce::Time::getMillisecondCounter() + 10000;

            while (player->getPosition() < end && juce::Time::getMillisecondCounter() < deadline)
            {
                if (renderBlock())
                {
                    for (int i = 0; i < playerBlockSize; ++i)
                        played.push_back ({ block.getSample (0, i), block.getSample (1, i) });
                }
                else
                {
                    juce::Thread::sleep (1);
                }
            }

            return played;
        }
    };
}

TEST_F (FilePlayback, PlaysAFileWithTenMillisecondFadesAtEachEndWithoutAllocating)
{
    constexpr float gain = 0.2511890f;
    makePlayer (48000.0, gain);
    const juce::uint64 length = 48 * playerBlockSize;
    player->file.set (writeFile ("tone.wav", (juce::int64) length));
    ASSERT_EQ (player->getLengthInSamples(), length);

    player->play();
    EXPECT_TRUE (player->playing.get());

    std::vector<std::array<float, 2>> played;
    std::size_t allocations = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;

    while (player->getPosition() < length && juce::Time::getMillisecondCounter() < deadline)
    {
        block.clear();
        const auto before = player->getPosition();
        {
            testsupport::ScopedAllocationCount count;
            player->readNextBlock (block);
            allocations += count.count();
        }

        if (player->getPosition() == before)
        {
            juce::Thread::sleep (1);
            continue;
        }

        for (int i = 0; i < playerBlockSize; ++i)
            played.push_back ({ block.getSample (0, i), block.getSample (1, i) });
    }

    ASSERT_EQ (played.size(), (std::size_t) length);

    if (testsupport::ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }

    // 10 ms at 48 kHz: a 480-sample ramp up from 0, full level, then 480 samples down to 0.
    const auto level = 0.5f * gain;
    EXPECT_EQ (played[0][1], 0.0f);
    EXPECT_NEAR (played[240][1], level * 0.5f, 1.0e-4f);
    EXPECT_NEAR (played[479][1], level * 479.0f / 480.0f, 1.0e-4f);
    EXPECT_NEAR (played[480][1], level, 1.0e-6f);
    EXPECT_NEAR (played[length - 481][1], level, 1.0e-6f);
    EXPECT_NEAR (played[length - 480][1], level, 1.0e-4f);
    EXPECT_NEAR (played[length - 240][1], level * 0.5f, 1.0e-4f);
    EXPECT_NEAR (played[length - 1][1], level / 480.0f, 1.0e-4f);

    // The left channel shows every sample played once, in order.
    for (std::size_t i = 480; i < length - 480; i += 997)
        EXPECT_NEAR (played[i][0], gain * (float) i / (float) length, 1.0e-5f) << i;

    // The next tick sees the end and stops.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! player->playing.get(); }));
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_EQ (player->progress.get(), 0.0f);
}

TEST_F (FilePlayback, PositionsBeyondTheEndOrUnchangedAreIgnored)
{
    makePlayer();
    const juce::uint64 length = 20 * playerBlockSize;
    player->file.set (writeFile ("a.wav", (juce::int64) length));

    player->setPosition (length + 1);
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_EQ (player->progress.get(), 0.0f);

    player->setPosition (length / 2);
    EXPECT_EQ (player->progress.get(), 0.5f);

    int progressChanges = 0;
    player->progress.changed.connect ([&] (float) { ++progressChanges; });
    player->setPosition (length / 2);
    EXPECT_EQ (progressChanges, 0);

    player->setPositionNormalised (1.0f);
    EXPECT_EQ (player->getPosition(), length);
}

TEST_F (FilePlayback, SeekWhileStoppedStartsThereWithAFreshReadAhead)
{
    makePlayer();
    const juce::uint64 length = 40 * playerBlockSize;
    player->file.set (writeFile ("b.wav", (juce::int64) length));

    // Let the read-ahead fill from the start first: a seek must not play that.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return player->getStream().getPosition() > 0; }));

    const auto target = length / 2;
    player->setPosition (target);
    player->play();

    const auto played = playUntil (target + playerBlockSize);
    ASSERT_FALSE (played.empty());
    // The first sample played is the target's, not the file's start; the fade-in lies at the
    // start of the recording, so it starts at full level.
    EXPECT_NEAR (played[0][0], (float) target / (float) length, 1.0e-6f);
    EXPECT_NEAR (played[0][1], 0.5f, 1.0e-6f);
    EXPECT_NEAR (played[100][0], (float) (target + 100) / (float) length, 1.0e-6f);
}

TEST_F (FilePlayback, PlayWhilePlayingStartsAgainFromTheBeginning)
{
    makePlayer();
    player->file.set (writeFile ("c.wav", 40 * playerBlockSize));
    player->play();
    playUntil (10 * playerBlockSize);
    ASSERT_GE (player->getPosition(), (juce::uint64) 10 * playerBlockSize);

    player->play();
    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_TRUE (player->playing.get());

    const auto played = playUntil (playerBlockSize);
    ASSERT_FALSE (played.empty());
    EXPECT_EQ (played[0][1], 0.0f);   // fading in from the start again
    EXPECT_NEAR (played[1][0], 0.0f, 1.0e-6f);
}

TEST_F (FilePlayback, LoopReturnsToTheStartFractionAtTheEnd)
{
    makePlayer();
    const juce::uint64 length = 40 * playerBlockSize;
    player->file.set (writeFile ("d.wav", (juce::int64) length));
    player->loop.set (true);
    player->startFraction = 0.25;
    player->play();

    player->setPosition (length - 2 * playerBlockSize);
    playUntil (length);
    ASSERT_GE (player->getPosition(), length);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return player->getPosition() < length; }, std::chrono::milliseconds (30000)));
    EXPECT_EQ (player->getPosition(), length / 4);
    EXPECT_TRUE (player->playing.get());
}

TEST_F (FilePlayback, JumpsLandAtTheEndsOfTheRecording)
{
    // 40 seconds at 8 kHz: the jumps are 30 and 15 seconds at the file's own rate.
    makePlayer (8000.0);
    const juce::uint64 length = 40 * 8000;
    player->file.set (writeFile ("e.wav", (juce::int64) length, 8000.0));

    player->setPosition (5 * 8000);
    player->jumpForward();
    EXPECT_EQ (player->getPosition(), 35u * 8000u);

    player->jumpBack();
    EXPECT_EQ (player->getPosition(), 20u * 8000u);

    player->setPosition (10 * 8000);
    player->jumpBack();
    EXPECT_EQ (player->getPosition(), 0u);

    player->play();
    player->setPosition (15 * 8000);
    player->jumpForward();
    EXPECT_EQ (player->getPosition(), length);
    EXPECT_EQ (player->progress.get(), 1.0f);

    // Without loop the next tick stops.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! player->playing.get(); }, std::chrono::milliseconds (30000)));
    EXPECT_EQ (player->getPosition(), 0u);
}

TEST_F (FilePlayback, NewFilesStopPlaybackAndResetTheProgress)
{
    makePlayer();
    player->file.set (writeFile ("f.wav", 40 * playerBlockSize));
    player->play();
    playUntil (20 * playerBlockSize);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return player->progress.get() > 0.0f; }));

    const auto second = writeFile ("g.wav", 10 * playerBlockSize);
    player->files.set (juce::StringArray (second));

    EXPECT_EQ (player->getPosition(), 0u);
    EXPECT_EQ (player->progress.get(), 0.0f);
    EXPECT_EQ (player->getLengthInSamples(), 10u * playerBlockSize);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! player->playing.get(); }, std::chrono::milliseconds (30000)));

    // An empty list unloads: play ends at its first tick.
    player->files.set ({});
    player->play();
    EXPECT_FALSE (player->playing.get());
    EXPECT_FALSE (renderBlock());
}
