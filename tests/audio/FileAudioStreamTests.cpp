#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/Mp3SeekTable.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/formats/WavFormat.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "audio/AudioTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace fileAudioStreamTests
{
    using namespace audiotest;

    namespace
    {
        /** Sample i of channel ch holds (offset + i) / 100000 (- 0.5 on the second channel). */
        juce::AudioBuffer<float> counting (int channels, int n, int offset)
        {
            juce::AudioBuffer<float> b (channels, n);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < n; ++i)
                    b.setSample (ch, i, (float) (offset + i) / 100000.0f - 0.5f * (float) ch);

            return b;
        }

        struct StreamFixture : public ::testing::Test
        {
            StreamFixture()
            {
                zorv::registerRecordingFormats (formats);
                thread.startThread();
            }

            ~StreamFixture() override
            {
                thread.signalThreadShouldExit();
                thread.notify();
                thread.stopThread (10000);
            }

            juce::File writeCounting (const juce::String& name, int channels, int n, int offset, double rate = 48000.0)
            {
                const auto f = temp.file (name);
                juce::WavAudioFormat wav;
                EXPECT_TRUE (writeAudio (wav, f, counting (channels, n, offset), rate, 32));
                return f;
            }

            /** Takes everything the stream delivers until it reports its end. */
            juce::AudioBuffer<float> drain (FileInputAudioStream& in, int maxSamples)
            {
                juce::AudioBuffer<float> all (juce::jmax (1, in.getNumChannels()), maxSamples);
                all.clear();
                int got = 0;
                const auto deadline = juce::Time::getMillisecondCounter() + 10000;

                while (juce::Time::getMillisecondCounter() < deadline)
                {
                    const auto ready = juce::jmin (in.getNumReady(), maxSamples - got);

                    if (ready > 0)
                    {
                        juce::AudioBuffer<float> view (all.getArrayOfWritePointers(), all.getNumChannels(), got, ready);
                        in.read (view);
                        got += ready;
                    }
                    else if (in.isEndReached() || got == maxSamples)
                    {
                        break;
                    }
                    else
                    {
                        juce::Thread::sleep (1);
                    }
                }

                all.setSize (all.getNumChannels(), got, true);
                return all;
            }

            juce::AudioFormatManager formats;
            juce::TimeSliceThread thread { "stream test" };
            TempFolder temp;
        };
    }

    TEST_F (StreamFixture, TwoFilesPlayAsOneStream)
    {
        const auto a = writeCounting ("a.wav", 2, 1000, 0);
        const auto b = writeCounting ("b.wav", 2, 500, 1000);

        FileInputAudioStream in (thread, formats, true);
        in.files = juce::StringArray { a.getFullPathName(), b.getFullPathName() };
        in.blockSize = 100;
        in.outputSampleRate = 48000.0;

        EXPECT_EQ (in.getLength(), 1500u);
        EXPECT_EQ (in.getRingCapacity(), 1100);
        EXPECT_EQ (in.getNumChannels(), 2);

        const auto all = drain (in, 5000);
        ASSERT_GE (all.getNumSamples(), 1500);
        EXPECT_TRUE (in.isEndReached());

        for (int i = 0; i < 1500; ++i)
        {
            ASSERT_NEAR (all.getSample (0, i), (float) i / 100000.0f, 1e-6f) << i;
            ASSERT_NEAR (all.getSample (1, i), (float) i / 100000.0f - 0.5f, 1e-6f) << i;
        }

        // The last block was padded with silence.
        for (int i = 1500; i < all.getNumSamples(); ++i)
            ASSERT_EQ (all.getSample (0, i), 0.0f) << i;

        // From the middle of the first file into the second.
        in.setPosition (900, true);
        juce::AudioBuffer<float> block (2, 200);
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return in.getNumReady() >= 200; }));
        in.read (block);
        EXPECT_NEAR (block.getSample (0, 0), 900.0f / 100000.0f, 1e-6f);
        EXPECT_NEAR (block.getSample (0, 150), 1050.0f / 100000.0f, 1e-6f);
    }

    TEST_F (StreamFixture, RingSizeFollowsTheBlockSize)
    {
        const auto a = writeCounting ("a.wav", 1, 100, 0);
        FileInputAudioStream in (thread, formats, false);
        in.files = juce::StringArray { a.getFullPathName() };
        in.outputSampleRate = 48000.0;

        for (const auto& [block, capacity] : { std::pair { 100, 1100 }, std::pair { 512, 2048 }, std::pair { 1024, 4096 }, std::pair { 7, 1029 } })
        {
            in.blockSize = (juce::uint64) block;
            EXPECT_EQ (in.getRingCapacity(), capacity) << block;
        }
    }

    TEST_F (StreamFixture, ResamplesToTheOutputRate)
    {
        const auto a = temp.file ("tone.wav");
        juce::WavAudioFormat wav;
        ASSERT_TRUE (writeAudio (wav, a, makeTone (1, 44100, 44100.0), 44100.0, 24));

        FileInputAudioStream in (thread, formats, true);
        in.files = juce::StringArray { a.getFullPathName() };
        in.blockSize = 512;
        in.outputSampleRate = 48000.0;

        EXPECT_DOUBLE_EQ (in.getRatio(), 0.91875);
        in.setPosition (48000, false);
        EXPECT_EQ (in.getPosition(), 44100u);

        in.reset();
        const auto all = drain (in, 60000);
        EXPECT_NEAR ((double) all.getNumSamples(), 48000.0, 2048.0);

        // 477 Hz at the output rate: about 477 zero crossings going up in one second.
        int crossings = 0;

        for (int i = 1; i < 48000; ++i)
            crossings += (all.getSample (0, i - 1) < 0.0f && all.getSample (0, i) >= 0.0f) ? 1 : 0;

        EXPECT_NEAR (crossings, 477, 3);
    }

    TEST_F (StreamFixture, MissingFilesGiveSilenceUntilFilesChange)
    {
        const auto a = writeCounting ("a.wav", 1, 300, 0);

        FileInputAudioStream in (thread, formats, true);
        in.blockSize = 100;
        in.outputSampleRate = 48000.0;
        in.files = juce::StringArray { a.getFullPathName(), temp.file ("gone.wav").getFullPathName() };

        EXPECT_EQ (in.getNumChannels(), 0);
        EXPECT_EQ (in.getLength(), 0u);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
        EXPECT_EQ (in.getNumReady(), 0);

        in.files = juce::StringArray {};
        EXPECT_EQ (in.getNumChannels(), 0);

        // 300 samples arrive as one block of half the ring (550), padded with silence.
        in.files = juce::StringArray { a.getFullPathName() };
        EXPECT_EQ (drain (in, 1000).getNumSamples(), 550);
    }

    TEST_F (StreamFixture, AfterAReadFailureResetReopensTheFiles)
    {
        // An MP3 cut short after it was written: its tag promises frames the file no longer
        // holds, so a read there fails.
        const auto mp3 = temp.file ("cut.mp3");
        zorv::LAMEEncoderAudioFormat lame;
        juce::StringPairArray noTable;
        noTable.set (RecordingConstants::ignoreSeekTableKey, "");
        ASSERT_TRUE (writeAudio (lame, mp3, makeTone (2, 48000 * 2, 48000.0), 48000.0, 16, noTable));

        juce::MemoryBlock whole;
        ASSERT_TRUE (mp3.loadFileAsData (whole));
        ASSERT_TRUE (mp3.replaceWithData (whole.getData(), whole.getSize() / 3));

        FileInputAudioStream in (thread, formats, true);
        in.blockSize = 512;
        in.files = juce::StringArray { mp3.getFullPathName() };
        in.outputSampleRate = 48000.0;
        in.setPosition (72000, true);

        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return in.hasReadFailed(); }));

        // The file is whole again: the next reset opens it anew and plays from the start.
        ASSERT_TRUE (mp3.replaceWithData (whole.getData(), whole.getSize()));
        in.reset();
        EXPECT_FALSE (in.hasReadFailed());

        const auto all = drain (in, 48000 * 3);
        EXPECT_FALSE (in.hasReadFailed());
        EXPECT_GE (all.getNumSamples(), 48000 * 2);
        EXPECT_GT (all.getMagnitude (0, 48000, 48000), 0.3f);
    }

    //==============================================================================
    namespace
    {
        struct OutputFixture : public StreamFixture
        {
            void configure (FileOutputAudioStream& out, int channels, juce::uint64 block = 1024)
            {
                out.sampleRate = 48000.0;
                out.numChannels = (juce::uint64) channels;
                out.blockSize = block;
                out.bitsPerSample = 24;
            }

            /** Writes n counting samples, honouring getNumFree. */
            void pump (FileOutputAudioStream& out, int channels, int n)
            {
                int done = 0;
                const auto deadline = juce::Time::getMillisecondCounter() + 10000;

                while (done < n && juce::Time::getMillisecondCounter() < deadline)
                {
                    const auto free = juce::jmin (out.getNumFree(), 4096, n - done);

                    if (free <= 0)
                    {
                        juce::Thread::sleep (1);
                        continue;
                    }

                    out.write (counting (channels, free, done));
                    done += free;
                }

                ASSERT_EQ (done, n);
            }

            juce::StringArray visibleFiles() const
            {
                juce::StringArray names;

                for (const auto& f : temp.folder.findChildFiles (juce::File::findFiles, false, "*"))
                    names.add (f.getFileName());

                names.sort (true);
                return names;
            }
        };
    }

    TEST_F (OutputFixture, FileAppearsOnlyWhenComplete)
    {
        const auto target = temp.file ("export.wav");
        FileOutputAudioStream out (thread, formats);
        configure (out, 2);
        out.path = target.getFullPathName();

        EXPECT_EQ (out.getNumFree(), FileOutputAudioStream::minimumQueue);
        pump (out, 2, 100000);

        EXPECT_FALSE (target.exists());
        ASSERT_EQ (visibleFiles().size(), 1);
        EXPECT_TRUE (visibleFiles()[0].startsWith (".export~")) << visibleFiles()[0];

        out.reset();
        EXPECT_EQ (out.path.get(), juce::String());
        EXPECT_EQ (out.getNumFree(), 0);
        EXPECT_EQ (visibleFiles(), juce::StringArray { "export.wav" });

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (target));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 100000);
        juce::AudioBuffer<float> check (2, 1);
        reader->read (&check, 0, 1, 54321, true, true);
        EXPECT_NEAR (check.getSample (0, 0), 0.54321f, 1e-5f);
        EXPECT_NEAR (check.getSample (1, 0), 0.04321f, 1e-5f);
    }

    TEST_F (OutputFixture, ExistingFilesAreNeverTouched)
    {
        const auto target = temp.file ("show.wav");
        target.replaceWithText ("the user's own file");

        FileOutputAudioStream out (thread, formats);
        configure (out, 1);
        out.path = target.getFullPathName();

        EXPECT_EQ (out.getNumFree(), 0);
        EXPECT_TRUE (out.getOpenResult().failed());
        EXPECT_TRUE (out.getOpenResult().getErrorMessage().contains ("already exists"));
        out.reset();
        EXPECT_EQ (target.loadFileAsString(), "the user's own file");
        EXPECT_EQ (visibleFiles(), juce::StringArray { "show.wav" });

        // A file that appears at the name while the export runs is not replaced either.
        const auto later = temp.file ("later.wav");
        out.path = later.getFullPathName();
        pump (out, 1, 1000);
        later.replaceWithText ("arrived meanwhile");
        const auto result = out.finish();
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (later.loadFileAsString(), "arrived meanwhile");
        EXPECT_EQ (visibleFiles(), (juce::StringArray { "later.wav", "show.wav" }));
    }

    TEST_F (OutputFixture, DiscardAndRefusedSettingsLeaveNothing)
    {
        FileOutputAudioStream out (thread, formats);
        configure (out, 2);

        out.path = temp.file ("cancelled.wav").getFullPathName();
        pump (out, 2, 5000);
        out.discard();
        EXPECT_TRUE (visibleFiles().isEmpty());

        out.path = temp.file ("unknown.xyz").getFullPathName();
        EXPECT_EQ (out.getNumFree(), 0);
        out.path = temp.file ("noextension").getFullPathName();
        EXPECT_EQ (out.getNumFree(), 0);

        configure (out, 3);
        out.path = temp.file ("three.mp3").getFullPathName();
        EXPECT_EQ (out.getNumFree(), 0);
        EXPECT_TRUE (out.getOpenResult().failed());

        out.path = temp.file ("missing-folder/x.wav").getFullPathName();
        EXPECT_EQ (out.getNumFree(), 0);

        out.reset();
        EXPECT_TRUE (visibleFiles().isEmpty());
    }

    TEST_F (OutputFixture, WritersWithMoreThanSixteenChannelsGetEveryChannel)
    {
        // Multitrack recordings reach past 16 channels; each channel holds its own level.
        constexpr int channels = 24, n = 2000;
        const auto target = temp.file ("tracks.wav");
        FileOutputAudioStream out (thread, formats);
        configure (out, channels);
        out.bitsPerSample = 32;   // floating point: every value comes back exactly
        out.path = target.getFullPathName();
        ASSERT_GT (out.getNumFree(), n) << out.getOpenResult().getErrorMessage();

        juce::AudioBuffer<float> block (channels, n);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, (float) (ch + 1) / 32.0f * (i % 2 == 0 ? 1.0f : -1.0f));

        out.write (block);
        ASSERT_TRUE (out.finish().wasOk());

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (target));
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->numChannels, (unsigned int) channels);
        ASSERT_EQ (reader->lengthInSamples, n);

        juce::AudioBuffer<float> back (channels, n);
        reader->read (&back, 0, n, 0, true, true);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ (back.getSample (ch, i), block.getSample (ch, i)) << "channel " << ch << ", sample " << i;
    }

    TEST_F (OutputFixture, QueueGrowsWithLargeBlocks)
    {
        FileOutputAudioStream out (thread, formats);

        for (const auto& [block, queue] : { std::pair { 32768u, 131072 }, std::pair { 65536u, 262144 } })
        {
            configure (out, 1, block);
            out.path = temp.file ("q" + juce::String (block) + ".wav").getFullPathName();
            EXPECT_EQ (out.getNumFree(), queue);
            out.discard();
        }
    }

    TEST_F (OutputFixture, CuesAreAddedBeforeTheFileIsMovedIntoPlace)
    {
        const auto target = temp.file ("marked.wav");
        FileOutputAudioStream out (thread, formats);
        configure (out, 1);
        out.path = target.getFullPathName();
        pump (out, 1, 48000);

        MarkerLists lists;
        lists.sampleRate = 48000.0;
        lists.markers.push_back ({ false, false, 12000.0 });

        const auto result = out.finish ([&] (const juce::File& complete) {
            EXPECT_FALSE (target.exists());
            return writeWaveWithCues (complete.getFullPathName(), lists);
        });

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        const auto info = runTool ({ "sndfile-info", target.getFullPathName() });
        EXPECT_TRUE (info.output.contains ("Pos : 12000")) << info.output;

        // A step that fails leaves no file.
        out.path = temp.file ("failed.wav").getFullPathName();
        pump (out, 1, 100);
        EXPECT_TRUE (out.finish ([] (const juce::File&) { return false; }).failed());
        EXPECT_EQ (visibleFiles(), juce::StringArray { "marked.wav" });
    }

    TEST_F (OutputFixture, Mp3ExportKeepsItsSeekTableBesideIt)
    {
        const auto target = temp.file ("episode.mp3");
        FileOutputAudioStream out (thread, formats);
        configure (out, 2);
        out.qualityOptionIndex = 2;
        out.path = target.getFullPathName();
        pump (out, 2, 48000 * 2);
        ASSERT_TRUE (out.finish().wasOk());

        EXPECT_EQ (visibleFiles(), (juce::StringArray { "episode.mp3", "episode.rsk" }));

        std::vector<uint32_t> table;
        ASSERT_TRUE (readMp3SeekTable (table, temp.file ("episode.rsk")));
        auto in = target.createInputStream();
        EXPECT_TRUE (seekTableMatchesStream (table, *in, std::nullopt));

        const auto probe = runTool ({ "ffprobe", "-v", "error", "-show_entries", "stream=bit_rate",
                                      "-of", "default=noprint_wrappers=1", target.getFullPathName() });
        EXPECT_TRUE (probe.output.contains ("bit_rate=256000")) << probe.output;
    }
}
