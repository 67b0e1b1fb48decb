#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/Mp3SeekTable.h"
#include "audio/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace mp3FormatTests
{
    using namespace audiotest;

    namespace
    {
        struct Mp3Fixture : public ::testing::Test
        {
            juce::File writeMp3 (const juce::String& name, int channels, int numSamples, int quality = 1,
                                 const juce::StringPairArray& metadata = {}, double rate = 48000.0)
            {
                const auto file = temp.file (name);
                EXPECT_TRUE (writeAudio (format, file, makeTone (channels, numSamples, rate), rate, 16, metadata, quality));
                return file;
            }

            zorv::LAMEEncoderAudioFormat format;
            TempFolder temp;
        };

        // The decoder's synthesis filter works through a rotating buffer whose position depends on
        // how many frames it has synthesised, so a decode that starts elsewhere may round the last
        // bit differently. A sample more than one 16-bit step away is a different sample.
        bool sameSamples (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart, int n)
        {
            constexpr float oneStep = 1.0f / 32768.0f;

            for (int ch = 0; ch < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++ch)
                for (int i = 0; i < n; ++i)
                    if (std::abs (a.getSample (ch, aStart + i) - b.getSample (ch, bStart + i)) > oneStep * 1.01f)
                        return false;

            return true;
        }
    }

    TEST_F (Mp3Fixture, EncodedFileDecodesWithLameAndFfmpeg)
    {
        const auto mp3 = writeMp3 ("take.mp3", 2, 48000 * 3);

        const auto decoded = temp.file ("decoded.wav");
        const auto lame = runTool ({ "lame", "--quiet", "--decode", mp3.getFullPathName(), decoded.getFullPathName() });
        EXPECT_EQ (lame.exitCode, 0) << lame.output;

        juce::WavAudioFormat wav;
        auto wavReader = openReader (wav, decoded);
        ASSERT_NE (wavReader, nullptr);
        EXPECT_EQ (wavReader->sampleRate, 48000.0);
        EXPECT_EQ (wavReader->numChannels, 2u);
        EXPECT_NEAR ((double) wavReader->lengthInSamples, 48000.0 * 3, 4000.0);

        const auto ffmpeg = runTool ({ "ffmpeg", "-v", "error", "-nostdin", "-i", mp3.getFullPathName(), "-f", "null", "-" });
        EXPECT_EQ (ffmpeg.exitCode, 0);
        EXPECT_TRUE (ffmpeg.output.trim().isEmpty()) << ffmpeg.output;

        const auto probe = runTool ({ "ffprobe", "-v", "error", "-show_entries", "stream=sample_rate,channels,bit_rate",
                                      "-of", "default=noprint_wrappers=1", mp3.getFullPathName() });
        EXPECT_TRUE (probe.output.contains ("sample_rate=48000")) << probe.output;
        EXPECT_TRUE (probe.output.contains ("channels=2")) << probe.output;
        EXPECT_TRUE (probe.output.contains ("bit_rate=192000")) << probe.output;
    }

    TEST_F (Mp3Fixture, ReaderReportsFormatAndLengthAndWritesSeekTable)
    {
        const auto mp3 = writeMp3 ("Take 1.mp3", 2, 48000 * 2);
        EXPECT_TRUE (temp.file ("Take 1.rsk").existsAsFile());

        auto reader = openReader (format, mp3);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "MP3 file");
        EXPECT_EQ (reader->sampleRate, 48000.0);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->lengthInSamples % 1152, 0);
        EXPECT_GE (reader->lengthInSamples, 48000 * 2);

        std::vector<uint32_t> table;
        ASSERT_TRUE (readMp3SeekTable (table, temp.file ("Take 1.rsk")));
        EXPECT_EQ ((juce::int64) table.size() * 1152, reader->lengthInSamples);
    }

    TEST_F (Mp3Fixture, SeeksThroughTheTableLandOnTheSamplesOfALinearDecode)
    {
        // Longer than the reader's ring of 256 frames, read in one go: the start must survive.
        const auto mp3 = writeMp3 ("long.mp3", 2, 48000 * 8);
        auto linearReader = openReader (format, mp3);
        ASSERT_NE (linearReader, nullptr);

        const auto total = (int) linearReader->lengthInSamples;
        const auto linear = readAll (*linearReader, 0, total);
        EXPECT_GT (linear.getMagnitude (0, 48000, 1000), 0.1f);

        auto seekingReader = openReader (format, mp3);
        ASSERT_NE (seekingReader, nullptr);

        for (const int start : { 200000, 5, 1152 * 3 + 17, 300000, 1152 * 2, 299000, 48000, total - 700 })
        {
            const auto n = juce::jmin (700, total - start);
            const auto part = readAll (*seekingReader, start, n);
            EXPECT_TRUE (sameSamples (linear, start, part, 0, n)) << "at " << start;
        }
    }

    TEST_F (Mp3Fixture, SeeksLandOnTheSamplesOfALinearDecodeAtEveryBitRate)
    {
        struct Case
        {
            int quality;
            double rate;
            int channels;
        };

        // Constant 32, 128 and 320 kbit/s, average 192, and MPEG-2 (576 samples per frame) at 24 kHz.
        for (const auto& c : { Case { 8, 48000.0, 2 }, Case { 0, 44100.0, 1 }, Case { 3, 48000.0, 2 },
                               Case { 5, 44100.0, 2 }, Case { 9, 24000.0, 2 } })
        {
            const auto mp3 = writeMp3 ("rate" + juce::String (c.quality) + ".mp3", c.channels, (int) c.rate * 5, c.quality, {}, c.rate);
            auto linearReader = openReader (format, mp3);
            ASSERT_NE (linearReader, nullptr);

            const auto total = (int) linearReader->lengthInSamples;
            const auto linear = readAll (*linearReader, 0, total);
            auto seekingReader = openReader (format, mp3);
            juce::Random random (c.quality);

            for (int i = 0; i < 40; ++i)
            {
                const auto start = random.nextInt (total - 600);
                auto fresh = openReader (format, mp3);
                EXPECT_TRUE (sameSamples (linear, start, readAll (*fresh, start, 600), 0, 600)) << "quality " << c.quality << " at " << start;
                EXPECT_TRUE (sameSamples (linear, start, readAll (*seekingReader, start, 600), 0, 600)) << "quality " << c.quality << " at " << start;
            }
        }
    }

    TEST_F (Mp3Fixture, EveryQualityReadsBackEverySampleItWasGiven)
    {
        // A tone from the very first sample. The encoder puts its delay of 576 samples in front
        // and fills the end up to whole frames, leaving at least the decoder's 529 samples of
        // padding. A first frame of audio taken for the tag frame would lose the start and
        // shorten the file by a frame.
        constexpr int given = 24000, encoderDelay = 576, minPadding = 529, frame = 1152;
        int untagged = 0;

        for (int quality = 0; quality < zorv::LAMEEncoderAudioFormat::numQualityIndexes; ++quality)
        {
            const auto mp3 = writeMp3 ("q" + juce::String (quality) + ".mp3", 2, given, quality);
            const auto table = temp.file ("q" + juce::String (quality) + ".rsk");
            ASSERT_TRUE (table.existsAsFile());

            bool tagged = false;
            {
                auto in = mp3.createInputStream();
                ASSERT_TRUE (findFirstFrame (*in));
                tagged = isTagFrame (*in, in->getPosition());
                untagged += tagged ? 0 : 1;
            }

            // Without its table, the reader scans the file as a copied take would be read.
            for (const bool withTable : { true, false })
            {
                if (! withTable)
                    table.deleteFile();

                auto reader = openReader (format, mp3);
                ASSERT_NE (reader, nullptr);
                const auto where = "quality " + std::to_string (quality) + (withTable ? " with" : " without") + " its table";

                EXPECT_GE (reader->lengthInSamples, given + encoderDelay + minPadding) << where;
                EXPECT_LT (reader->lengthInSamples, given + encoderDelay + minPadding + frame) << where;
                EXPECT_EQ (reader->lengthInSamples % frame, 0) << where;

                // A short first read, as a player makes.
                const auto decoded = readAll (*reader, 0, 1500);
                EXPECT_LT (decoded.getMagnitude (0, 400), 0.02f) << where;   // the delay
                EXPECT_GT (decoded.getMagnitude (0, 900, 600), 0.3f) << where;
            }

            // A table from a writer that left out the first frame of an untagged file is not trusted.
            if (! tagged)
            {
                std::vector<uint32_t> offsets;
                auto in = mp3.createInputStream();
                ASSERT_TRUE (buildSeekTable (offsets, *in, false));
                const auto fullLength = (juce::int64) offsets.size() * frame;

                offsets.erase (offsets.begin());
                writeMp3SeekTable (offsets, table);

                auto reader = openReader (format, mp3);
                EXPECT_EQ (reader->lengthInSamples, fullLength) << "quality " << quality;
            }
        }

        // The encoder writes no tag frame where one does not fit (32 kbit/s at 48 kHz).
        EXPECT_GT (untagged, 0);
    }

    TEST_F (Mp3Fixture, StaleSeekTableOfAnOlderFileIsIgnored)
    {
        const auto older = writeMp3 ("older.mp3", 2, 48000 * 6);
        const auto mp3 = writeMp3 ("show.mp3", 2, 48000 * 4, 3);

        // The table of another encoding lies beside this file under its name.
        ASSERT_TRUE (temp.file ("older.rsk").copyFileTo (temp.file ("show.rsk")));

        auto linearReader = openReader (format, mp3);
        ASSERT_NE (linearReader, nullptr);
        const auto total = (int) linearReader->lengthInSamples;
        const auto linear = readAll (*linearReader, 0, total);

        auto seekingReader = openReader (format, mp3);

        for (const int start : { 150000, 20000 })
            EXPECT_TRUE (sameSamples (linear, start, readAll (*seekingReader, start, 500), 0, 500)) << "at " << start;

        std::vector<uint32_t> staleTable;
        ASSERT_TRUE (readMp3SeekTable (staleTable, temp.file ("show.rsk")));
        auto in = mp3.createInputStream();
        EXPECT_FALSE (seekTableMatchesStream (staleTable, *in, std::nullopt));

        std::vector<uint32_t> ownTable;
        buildSeekTable (ownTable, *in, true);
        EXPECT_TRUE (seekTableMatchesStream (ownTable, *in, (uint32_t) ownTable.size()));
        EXPECT_FALSE (seekTableMatchesStream (ownTable, *in, (uint32_t) ownTable.size() + 1));
        juce::ignoreUnused (older);
    }

    TEST_F (Mp3Fixture, WriterRefusesUnsupportedSettings)
    {
        juce::MemoryOutputStream sink;

        for (const auto& [channels, quality] : { std::pair { 2u, 10 }, std::pair { 3u, 1 }, std::pair { 0u, 1 }, std::pair { 2u, -1 } })
        {
            auto stream = std::make_unique<juce::MemoryOutputStream>();
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), 48000.0, channels, 16, {}, quality));
            EXPECT_EQ (writer, nullptr) << channels << " channels, quality " << quality;
        }
    }

    TEST_F (Mp3Fixture, MonoAverageBitRateAndNoSeekTableOnRequest)
    {
        juce::StringPairArray metadata;
        metadata.set (RecordingConstants::ignoreSeekTableKey, "");

        const auto mp3 = writeMp3 ("mono.mp3", 1, 44100 * 2, 5, metadata, 44100.0);
        EXPECT_FALSE (temp.file ("mono.rsk").exists());

        auto reader = openReader (format, mp3);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 1u);
        EXPECT_EQ (reader->sampleRate, 44100.0);

        const auto probe = runTool ({ "ffprobe", "-v", "error", "-show_entries", "stream=channels",
                                      "-of", "default=noprint_wrappers=1", mp3.getFullPathName() });
        EXPECT_TRUE (probe.output.contains ("channels=1")) << probe.output;
    }

    TEST_F (Mp3Fixture, FileWithoutFrameCountTagIsMeasuredByItsFrames)
    {
        const auto wavFile = temp.file ("source.wav");
        juce::WavAudioFormat wav;
        ASSERT_TRUE (writeAudio (wav, wavFile, makeTone (2, 44100, 44100.0), 44100.0, 16));

        // The command-line encoder without its tag frame: every frame is audio.
        const auto mp3 = temp.file ("untagged.mp3");
        const auto lame = runTool ({ "lame", "--quiet", "-t", "-b", "128", wavFile.getFullPathName(), mp3.getFullPathName() });
        ASSERT_EQ (lame.exitCode, 0) << lame.output;

        auto in = mp3.createInputStream();
        std::vector<uint32_t> table;
        ASSERT_TRUE (buildSeekTable (table, *in, false));

        auto reader = openReader (format, mp3);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, (juce::int64) table.size() * 1152);
        EXPECT_EQ (table.front(), 0u);
    }

    TEST_F (Mp3Fixture, ReadBeyondTheTableFailsAndPastTheEndIsSilence)
    {
        const auto mp3 = writeMp3 ("short.mp3", 2, 48000);
        auto reader = openReader (format, mp3);
        ASSERT_NE (reader, nullptr);

        juce::HeapBlock<int> left (100), right (100);
        int* channels[2] = { left.get(), right.get() };

        EXPECT_FALSE (reader->readSamples (channels, 2, 0, reader->lengthInSamples + 1152 * 4, 100));
        EXPECT_TRUE (reader->readSamples (channels, 2, 0, reader->lengthInSamples - 50, 100));

        for (int i = 50; i < 100; ++i)
            EXPECT_EQ (left[i], 0);
    }

    TEST (Mp3SeekTable, FileNameRule)
    {
        EXPECT_EQ (mp3SeekTablePath (juce::File ("/rec/Take 1.mp3")), juce::File ("/rec/Take 1.rsk"));
        EXPECT_EQ (mp3SeekTablePath (juce::File ("/rec/Take 1.MP3")), juce::File());
        EXPECT_EQ (mp3SeekTablePath (juce::File ("/rec/Take 1.wav")), juce::File());
    }

    TEST (Mp3SeekTable, TableFileRoundTripAndRejectsBadDocuments)
    {
        TempFolder temp;
        const auto path = temp.file ("t.rsk");

        const std::vector<uint32_t> table { 417, 835, 4294967295u };
        writeMp3SeekTable (table, path);
        std::vector<uint32_t> loaded;
        ASSERT_TRUE (readMp3SeekTable (loaded, path));
        EXPECT_EQ (loaded, table);
        EXPECT_TRUE (path.loadFileAsString().contains ("    \"table\": [\n        417,"));

        writeMp3SeekTable ({}, path);
        ASSERT_TRUE (readMp3SeekTable (loaded, path));
        EXPECT_TRUE (loaded.empty());

        for (const char* bad : { "{\"version\": 0, \"table\": [1, -1]}",
                                 "{\"version\": 0, \"table\": [4294967296]}",
                                 "{\"version\": 1.5, \"table\": [1]}",
                                 "{\"version\": 4294967296, \"table\": [1]}",
                                 "{\"table\": [1]}",
                                 "{\"version\": 0, \"table\": {}}",
                                 "{\"version\": 0, \"table\": [1, 2",
                                 "[1, 2, 3]",
                                 "\x01\x02garbage" })
        {
            path.replaceWithText (bad);
            loaded = { 7 };
            EXPECT_FALSE (readMp3SeekTable (loaded, path)) << bad;
            EXPECT_TRUE (loaded.empty());
        }

        EXPECT_FALSE (readMp3SeekTable (loaded, temp.file ("missing.rsk")));
        EXPECT_FALSE (readMp3SeekTable (loaded, temp.folder));
    }

    TEST (Mp3SeekTable, ScanCasesOnSyntheticStreams)
    {
        // One MPEG-1 Layer III frame header: 128 kbit/s at 44100 Hz, 417 bytes without padding.
        const uint8_t header[4] = { 0xff, 0xfb, 0x90, 0x00 };
        ASSERT_EQ (mp3::parseHeader (mp3::headerFromBytes (header)).getFrameLength(), 417);

        // A tag frame carries "Xing" or "Info" after the side information (32 bytes for MPEG-1
        // stereo): somewhere else, or in a later frame, the word is just bytes.
        auto frames = [&] (int count, int junkBefore, int tail, const char* firstFrameWord = "\0\0\0\0", int wordAt = 36) {
            juce::MemoryOutputStream out;
            out.writeRepeatedByte (0x11, (size_t) junkBefore);

            for (int i = 0; i < count; ++i)
            {
                juce::MemoryBlock frame (417, true);
                frame.copyFrom (header, 0, 4);

                if (i == 0)
                    frame.copyFrom (firstFrameWord, wordAt, 4);

                out << frame;
            }

            out.write (header, 4);
            out.writeRepeatedByte (0, (size_t) tail);
            return out.getMemoryBlock();
        };

        {
            // Junk before the audio, a partial last frame.
            juce::MemoryInputStream in (frames (5, 33, 100), true);
            std::vector<uint32_t> table;
            ASSERT_TRUE (buildSeekTable (table, in, false));
            ASSERT_EQ (table.size(), 6u);
            EXPECT_EQ (table.front(), 33u);
            EXPECT_EQ (table.back(), 33u + 5 * 417);

            // The first frame is audio: it stays whatever the caller asks.
            ASSERT_TRUE (buildSeekTable (table, in, true));
            EXPECT_EQ (table.size(), 6u);
            EXPECT_FALSE (isTagFrame (in, 33));
        }

        for (const char* word : { "Xing", "Info" })
        {
            juce::MemoryInputStream in (frames (5, 0, 0, word), true);
            std::vector<uint32_t> table;
            ASSERT_TRUE (buildSeekTable (table, in, true));
            ASSERT_EQ (table.size(), 5u) << word;
            EXPECT_EQ (table.front(), 417u) << word;
            EXPECT_TRUE (isTagFrame (in, 0)) << word;
            EXPECT_FALSE (isTagFrame (in, 417)) << word;

            ASSERT_TRUE (buildSeekTable (table, in, false));
            EXPECT_EQ (table.size(), 6u) << word;
        }

        {
            juce::MemoryInputStream in (frames (5, 0, 0, "Xing", 100), true);
            EXPECT_FALSE (isTagFrame (in, 0));
        }

        {
            juce::MemoryBlock noise (5000);
            juce::Random r (3);
            for (size_t i = 0; i < noise.getSize(); ++i)
                noise[i] = (char) (r.nextInt (0xf0));

            juce::MemoryInputStream in (noise, false);
            std::vector<uint32_t> table { 1, 2 };
            EXPECT_FALSE (buildSeekTable (table, in, true));
            EXPECT_TRUE (table.empty());
        }
    }
}
