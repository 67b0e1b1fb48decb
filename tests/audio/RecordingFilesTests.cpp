#include "audio/formats/LameAudioFormat.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/formats/WavFormat.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveBytes.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace recordingFilesTests
{
    using namespace audiotest;

    namespace
    {
        struct RecordingCue
        {
            uint32_t identifier;
            uint32_t offset;
        };

        /** A silent WAV written by JUCE, with cue points written through its metadata. */
        juce::File writeWave (const juce::File& file, int numSamples, double rate, std::initializer_list<RecordingCue> cues = {},
                              juce::StringPairArray metadata = {})
        {
            if (cues.size() > 0)
            {
                metadata.set ("NumCuePoints", juce::String ((int) cues.size()));
                int i = 0;

                for (const auto& c : cues)
                {
                    metadata.set ("Cue" + juce::String (i) + "Identifier", juce::String (c.identifier));
                    metadata.set ("Cue" + juce::String (i) + "Offset", juce::String (c.offset));
                    ++i;
                }
            }

            zorv::WavAudioFormat wav;
            juce::AudioBuffer<float> silence (1, numSamples);
            silence.clear();
            EXPECT_TRUE (writeAudio (wav, file, silence, rate, 24, metadata));
            return file;
        }

        struct RecordingFilesFixture : public ::testing::Test
        {
            RecordingFilesFixture() { zorv::registerRecordingFormats (formats); }

            juce::AudioFormatManager formats;
            TempFolder temp;
        };

        /** A file output that leaves a hole where a large block of zero bytes would go, so that
            gigabytes of silence take no room on disk and little time. */
        class SparseFileOutputStream : public juce::OutputStream
        {
        public:
            explicit SparseFileOutputStream (const juce::File& f) : file (f), out (f) {}

            ~SparseFileOutputStream() override
            {
                out.flush();

                // A hole at the very end is no part of the file until its length says so.
                if (file.getSize() < end)
                    [[maybe_unused]]
                    const auto ok = ::truncate (file.getFullPathName().toRawUTF8(), (off_t) end);
            }

            bool openedOk() const { return out.openedOk(); }

            void flush() override { out.flush(); }
            juce::int64 getPosition() override { return out.getPosition(); }

            bool setPosition (juce::int64 p) override
            {
                end = juce::jmax (end, p);
                return out.setPosition (p);
            }

            bool write (const void* data, size_t numBytes) override
            {
                const auto* bytes = static_cast<const char*> (data);
                const bool hole = numBytes >= 65536 && std::all_of (bytes, bytes + numBytes, [] (char b) { return b == 0; });
                const auto after = out.getPosition() + (juce::int64) numBytes;
                const bool ok = hole ? out.setPosition (after) : out.write (data, numBytes);
                end = juce::jmax (end, after);
                return ok;
            }

        private:
            juce::File file;
            juce::FileOutputStream out;
            juce::int64 end = 0;
        };

        std::vector<double> positions (const MarkerLists& lists)
        {
            std::vector<double> p;

            for (const auto& m : lists.markers)
                p.push_back (m.position);

            return p;
        }
    }

    TEST_F (RecordingFilesFixture, WaveWithCuesIsReadBackByAnIndependentReader)
    {
        const auto path = writeWave (temp.file ("cues.wav"), 48000, 48000.0);

        MarkerLists lists;
        lists.sampleRate = 96000.0;   // positions at twice the file's rate

        for (int i = 0; i < 101; ++i)
            lists.markers.push_back ({ false, i % 7 == 0, 400.0 * i });

        ASSERT_TRUE (writeWaveWithCues (path.getFullPathName(), lists));

        const auto info = runTool ({ "sndfile-info", path.getFullPathName() });
        ASSERT_EQ (info.exitCode, 0) << info.output;
        EXPECT_TRUE (info.output.contains ("Count : 101")) << info.output;
        EXPECT_TRUE (info.output.contains ("Cue ID :  1  Pos :   200  Chunk : data  Chk Start : 0  Blk Start : 0  Offset :   200")) << info.output;
        EXPECT_TRUE (info.output.contains ("labl : 0 : 01    ")) << info.output;
        EXPECT_TRUE (info.output.contains ("labl : 9 : 10    ")) << info.output;   // it lists the first ten
        EXPECT_TRUE (info.output.contains ("RIFF : " + juce::String (path.getSize() - 8))) << info.output;
        EXPECT_FALSE (info.output.containsIgnoreCase ("error")) << info.output;

        const auto ffmpeg = runTool ({ "ffmpeg", "-v", "error", "-nostdin", "-i", path.getFullPathName(), "-f", "null", "-" });
        EXPECT_EQ (ffmpeg.exitCode, 0);
        EXPECT_TRUE (ffmpeg.output.trim().isEmpty()) << ffmpeg.output;

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (path));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 48000);
        EXPECT_EQ (reader->metadataValues["NumCuePoints"], "101");
        EXPECT_EQ (reader->metadataValues["Cue100Offset"], "20000");
        EXPECT_EQ (reader->metadataValues["CueLabel98Text"], "99    ");
        EXPECT_EQ (reader->metadataValues["CueLabel99Text"], "100    ");
        EXPECT_EQ (reader->metadataValues["CueLabel100Identifier"], "100");
        EXPECT_EQ (reader->metadataValues["ConstantDropCues"], "0");
    }

    TEST_F (RecordingFilesFixture, ExportPast4GBIsRf64AndKeepsItsMarkers)
    {
        // 32-bit mono silence just past 4 GB of audio, written by the export's WAV writer with an
        // iXML document, then the export's cues. The silence is a hole in the file.
        constexpr juce::int64 numSamples = (1ll << 30) + 48000;
        const auto path = temp.file ("long.wav");
        const juce::String ixml = "<BWFXML><PROJECT>Marathon</PROJECT></BWFXML>";

        {
            auto stream = std::make_unique<SparseFileOutputStream> (path);
            ASSERT_TRUE (stream->openedOk());

            juce::StringPairArray metadata;
            metadata.set (RecordingConstants::ixmlKey, ixml);
            zorv::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 32, metadata, 0));
            ASSERT_NE (writer, nullptr);
            stream.release();

            constexpr int block = 1 << 20;
            std::vector<int> zeros (block, 0);
            const int* channels[] = { zeros.data() };

            for (juce::int64 done = 0; done < numSamples; done += block)
                ASSERT_TRUE (writer->write (channels, (int) juce::jmin ((juce::int64) block, numSamples - done)));
        }

        MarkerLists lists;
        lists.sampleRate = 48000.0;

        for (const auto p : { 1000.0, (double) numSamples / 2, (double) numSamples - 10 })
            lists.markers.push_back ({ false, false, p });

        ASSERT_TRUE (writeWaveWithCues (path.getFullPathName(), lists));
        ASSERT_GT (path.getSize(), 0x100000000ll);

        // The independent reader takes its sizes from "ds64" and checks them against the file
        // (it lists the cue chunk of an RF64 file without reading it, but reads the labels).
        const auto info = runTool ({ "sndfile-info", path.getFullPathName() });
        EXPECT_EQ (info.exitCode, 0) << info.output;
        EXPECT_TRUE (info.output.contains ("RF64")) << info.output;
        EXPECT_TRUE (info.output.contains ("Riff size : " + juce::String (path.getSize() - 8))) << info.output;
        EXPECT_TRUE (info.output.contains ("Frames    : " + juce::String (numSamples))) << info.output;
        EXPECT_TRUE (info.output.contains ("labl : 2 : 03    ")) << info.output;
        EXPECT_FALSE (info.output.contains ("does not match")) << info.output;
        EXPECT_FALSE (info.output.containsIgnoreCase ("should be")) << info.output;
        EXPECT_FALSE (info.output.containsIgnoreCase ("error")) << info.output;

        MarkerLists read;
        read.sampleRate = 48000.0;
        loadRecordingMarkers ({ path.getFullPathName() }, read, formats, false);
        EXPECT_EQ (positions (read), positions (lists));

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (path));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, numSamples);
        EXPECT_EQ (reader->metadataValues[RecordingConstants::ixmlKey], ixml);
        EXPECT_TRUE (reader->metadataValues[RecordingFiles::skippedKey].isEmpty());

        juce::AudioBuffer<float> tail (1, 100);
        EXPECT_TRUE (reader->read (&tail, 0, 100, numSamples - 100, true, false));

        reader.reset();
        EXPECT_TRUE (path.deleteFile());
    }

    TEST (RecordingCueLabels, NumbersAreZeroPaddedAndCut)
    {
        struct Case
        {
            uint32_t id;
            const char* text;
        };

        for (const auto& c : { Case { 0, "01    " }, Case { 98, "99    " }, Case { 99, "100    " }, Case { 999, "1000   " } })
        {
            char label[8];
            makeCueLabel (c.id, label);
            EXPECT_EQ (std::string (label, strnlen (label, 8)), c.text) << c.id;
            EXPECT_EQ (label[7], 0);
        }
    }

    TEST_F (RecordingFilesFixture, CuesAreAppendedOnlyToFinishedLowerCaseWavFiles)
    {
        MarkerLists lists;
        lists.sampleRate = 48000.0;
        lists.markers.push_back ({});

        const auto upper = writeWave (temp.file ("take.WAV"), 100, 48000.0);
        const auto before = upper.getSize();
        EXPECT_FALSE (writeWaveWithCues (upper.getFullPathName(), lists));
        EXPECT_EQ (upper.getSize(), before);

        EXPECT_FALSE (writeWaveWithCues (temp.file ("missing.wav").getFullPathName(), lists));
        EXPECT_FALSE (temp.file ("missing.wav").exists());

        const auto notRiff = temp.file ("text.wav");
        notRiff.replaceWithText ("hello, not audio");
        EXPECT_FALSE (writeWaveWithCues (notRiff.getFullPathName(), lists));
        EXPECT_EQ (notRiff.loadFileAsString(), "hello, not audio");

        const auto lower = writeWave (temp.file ("take.wav"), 100, 48000.0);
        EXPECT_FALSE (writeWaveWithCues (lower.getFullPathName(), MarkerLists {}));
        EXPECT_TRUE (writeWaveWithCues (lower.getFullPathName(), lists));
    }

    TEST_F (RecordingFilesFixture, MarkersOfEveryFileAreKeptAfterTheFilesBeforeThem)
    {
        const auto first = writeWave (temp.file ("part1.wav"), 96000, 48000.0, { { 0, 1000 } });
        const auto second = writeWave (temp.file ("part2.wav"), 48000, 48000.0, { { 0, 1000 } });
        const juce::StringArray files { first.getFullPathName(), second.getFullPathName() };

        struct Case
        {
            double rate;
            std::vector<double> expected;
        };

        for (const auto& c : { Case { 48000.0, { 1000.0, 97000.0 } }, Case { 44100.0, { 918.75, 89118.75 } } })
        {
            MarkerLists lists;
            lists.sampleRate = c.rate;
            loadRecordingMarkers (files, lists, formats, false);
            EXPECT_EQ (positions (lists), c.expected) << c.rate;
            EXPECT_TRUE (lists.dropouts.empty());
        }

        // A list without a rate takes the first file's; a start marker goes in front, once.
        MarkerLists lists;
        loadRecordingMarkers (files, lists, formats, true);
        EXPECT_EQ (lists.sampleRate, 48000.0);
        ASSERT_EQ (lists.markers.size(), 3u);
        EXPECT_TRUE (lists.markers[0].isStartMarker);
        EXPECT_EQ (positions (lists), (std::vector<double> { 0.0, 1000.0, 97000.0 }));
    }

    TEST_F (RecordingFilesFixture, DropoutCuesBecomeRanges)
    {
        // Identifiers with the top bit set mark dropouts.
        const uint32_t drop = 0x80000000u;
        const auto file = writeWave (temp.file ("drops.wav"), 48000 * 30, 48000.0,
                                     { { drop, 0 }, { drop, 48000 * 5 }, { 7, 48000 * 7 }, { drop | 1, 48000 * 20 }, { drop, 48000 * 25 } });

        MarkerLists lists;
        lists.sampleRate = 48000.0;
        loadRecordingMarkers ({ file.getFullPathName() }, lists, formats, false);

        ASSERT_EQ (lists.markers.size(), 5u);
        EXPECT_FALSE (lists.markers[2].isDropout);
        ASSERT_EQ (lists.dropouts.size(), 2u);
        EXPECT_EQ (lists.dropouts[0].start, 0.0);
        EXPECT_EQ (lists.dropouts[0].end, 48000.0 * 5);
        EXPECT_EQ (lists.dropouts[1].start, 48000.0 * 20);
        EXPECT_EQ (lists.dropouts[1].end, 48000.0 * 25);

        // A file that cannot be read ends the scan: earlier markers stay, no ranges are built.
        const auto mp3 = temp.file ("next.mp3");
        mp3.replaceWithText ("x");
        loadRecordingMarkers ({ file.getFullPathName(), mp3.getFullPathName() }, lists, formats, false);
        EXPECT_EQ (lists.markers.size(), 5u);
        EXPECT_TRUE (lists.dropouts.empty());
    }

    TEST_F (RecordingFilesFixture, LongCueListIsReportedAsOneConstantDropout)
    {
        // 900 cue points: a cue chunk of 4 + 900 * 24 = 21604 bytes.
        WaveBytes cue;
        cue.word (900);

        for (uint32_t i = 0; i < 900; ++i)
            cue.word (i).word (i * 10).text ("data").word (0).word (0).word (i * 10 + 3);

        WaveBytes chunks;
        chunks.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (20000)).chunk ("cue ", cue.block());
        const auto bytes = WaveBytes::riff (chunks.block());
        const auto file = temp.file ("long.wav");
        file.replaceWithData (bytes.getData(), bytes.getSize());

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->metadataValues["NumCuePoints"], "900");
        EXPECT_EQ (reader->metadataValues["ConstantDropCues"], "1");
        EXPECT_EQ (reader->metadataValues["Cue1Offset"], "8993");
        EXPECT_EQ (reader->metadataValues["Cue1Identifier"], "899");
        EXPECT_FALSE (reader->metadataValues.containsKey ("Cue500Offset"));

        MarkerLists lists;
        loadRecordingMarkers ({ file.getFullPathName() }, lists, formats, true);
        ASSERT_EQ (lists.markers.size(), 900u);
        EXPECT_TRUE (lists.constantDropouts);
        EXPECT_TRUE (lists.markers[1].isDropout);
        EXPECT_EQ (lists.markers[1].position, 8993.0);

        for (size_t i = 0; i < lists.markers.size(); ++i)
        {
            const auto& m = lists.markers[i];
            const bool untouched = ! m.isDropout && m.position == 0.0 && ! m.isStartMarker;
            EXPECT_TRUE (i == 1 || untouched) << i;
        }

        ASSERT_EQ (lists.dropouts.size(), 1u);
        EXPECT_EQ (lists.dropouts[0].start, 0.0);
        EXPECT_EQ (lists.dropouts[0].end, 8993.0);
    }

    TEST (RecordingDurations, FormatTable)
    {
        struct Case
        {
            float seconds;
            bool tenths;
            bool hours;
            const char* text;
        };

        for (const auto& c : { Case { 3725.5f, false, false, "1:02:05" },
                               Case { 3725.5f, true, false, "1:02:05.5" },
                               Case { 65.0f, false, false, "01:05" },
                               Case { 65.0f, false, true, "0:01:05" },
                               Case { 59.96f, true, false, "00:59.9" },
                               Case { 0.0f, true, false, "00:00.0" },
                               Case { -3.0f, false, false, "00:00" } })
            EXPECT_EQ (formatDuration (c.seconds, c.tenths, c.hours), c.text) << c.seconds;
    }

    TEST (RecordingDates, DateAndOptionalTime)
    {
        const juce::Time t (2026, 2, 14, 9, 7, 30, 0, true);
        const auto dateOnly = formatRecordingDateTime (t, false, false);
        const auto withTime = formatRecordingDateTime (t, true, true);

        EXPECT_TRUE (dateOnly.isNotEmpty());
        EXPECT_TRUE (withTime.endsWith (", 09:07")) << withTime;
        EXPECT_TRUE (withTime.contains ("2026")) << withTime;

        // Formatting in the user's locale must not switch the program's own number format.
        EXPECT_EQ (juce::String (1.5), "1.5");
    }

    TEST (RecordingDates, LongDateTakesTheLocalesOwnLongForm)
    {
        // 14 February 2026, just after midnight local time: the day must not slip to the 13th.
        const juce::Time t (2026, 1, 14, 0, 20, 0, 0, true);

        struct Case
        {
            const char* locale;
            const char* expected;
        };

        const Case cases[] = {
            { "C", "Saturday, February 14, 2026" },
            { "en_US.UTF-8", "Saturday, February 14, 2026" },
            { "en_GB.UTF-8", "Saturday, 14 February 2026" },
            { "de_DE.UTF-8", "Samstag, 14. Februar 2026" },
            { "fr_FR.UTF-8@euro", "samedi 14 f\xc3\xa9vrier 2026" },
            { "ja_JP.UTF-8", "2026\xe5\xb9\xb4"
                             "2\xe6\x9c\x88"
                             "14\xe6\x97\xa5\xe5\x9c\x9f\xe6\x9b\x9c\xe6\x97\xa5" },
        };

        for (const auto& c : cases)
        {
            const testsupport::ScopedEnvironment locale ("LC_ALL", c.locale);
            EXPECT_EQ (formatRecordingDateTime (t, false, true), juce::String::fromUTF8 (c.expected)) << c.locale;
            EXPECT_EQ (formatRecordingDateTime (t, true, true), juce::String::fromUTF8 (c.expected) + ", 00:20") << c.locale;
        }
    }

    TEST (RecordingIxml, TimestampsReadAndRewrite)
    {
        const juce::String doc = "<?xml version=\"1.0\"?><BWFXML><SPEED>"
                                 "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"
                                 "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>4000000000</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>"
                                 "</SPEED><BEXT><BWF_TIME_REFERENCE_HIGH>0</BWF_TIME_REFERENCE_HIGH>"
                                 "<BWF_TIME_REFERENCE_LOW>4000000000</BWF_TIME_REFERENCE_LOW></BEXT></BWFXML>";

        uint64_t midnight = 0, reference = 0;
        ASSERT_TRUE (readIxmlTimestamps (doc, midnight, reference));
        EXPECT_EQ (midnight, (1ull << 32) + 4000000000ull);
        EXPECT_EQ (reference, 4000000000ull);

        auto rewritten = doc;
        writeIxmlTimestamps (rewritten, 5000000000ull, 480000);
        EXPECT_TRUE (rewritten.contains ("\r\n"));
        ASSERT_TRUE (readIxmlTimestamps (rewritten, midnight, reference));
        EXPECT_EQ (midnight, 5000000000ull);
        EXPECT_EQ (reference, 480000u);

        juce::String broken = "<BWFXML><SPEED>";
        writeIxmlTimestamps (broken, 1, 2);
        EXPECT_EQ (broken, "<BWFXML><SPEED>");
        EXPECT_FALSE (readIxmlTimestamps (broken, midnight, reference));

        // Damaged documents as found in files: never parsed past their end, left as they are.
        const char damaged[] = "<BWFXML>1<SPEED><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>0<-TIM:ESTAMP_SAMPLES_SI}CE_MIDNIGHT_HI>"
                               "<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>7G[TTAESMMIP_SAMP\xf2LE_SSINCE_MIDNIGHT_LO></SPEE\xff\xff\xff.D></";

        for (const auto& text : { juce::String::fromUTF8 (damaged), juce::String ("<BWFXML><![CDATA[x"), juce::String ("<BWFXML><!-- x") })
        {
            auto copy = text;
            EXPECT_FALSE (readIxmlTimestamps (copy, midnight, reference));
            writeIxmlTimestamps (copy, 1, 2);
            EXPECT_EQ (copy, text);
        }

        EXPECT_FALSE (readIxmlTimestamps ("<bwfxml><SPEED/></bwfxml>", midnight, reference));
        EXPECT_FALSE (readIxmlTimestamps ("<OTHER/>", midnight, reference));
    }

    TEST_F (RecordingFilesFixture, BroadcastWaveAndIxmlMetadataTravelThroughFiles)
    {
        const juce::String ixml = "<BWFXML><PROJECT>Show 12</PROJECT></BWFXML>";

        juce::StringPairArray metadata;
        metadata.set ("bwav description", "Episode 4");
        metadata.set ("bwav originator", "Console");
        metadata.set ("bwav time reference", "123456789");
        metadata.set ("IXML", ixml);

        const auto file = writeWave (temp.file ("bwf.wav"), 4800, 48000.0, {}, metadata);

        const auto info = runTool ({ "sndfile-info", file.getFullPathName() });
        EXPECT_TRUE (info.output.contains ("iXML : " + juce::String (ixml.length()))) << info.output;
        EXPECT_TRUE (info.output.contains ("RIFF : " + juce::String (file.getSize() - 8))) << info.output;

        juce::StringPairArray found;
        ASSERT_TRUE (readBwfMetadata (file.getFullPathName(), found, formats));
        EXPECT_EQ (found["IXML"], ixml);
        EXPECT_EQ (found["bwav description"], "Episode 4");
        EXPECT_EQ (found["bwav originator"], "Console");
        EXPECT_EQ (found["bwav time reference"], "123456789");
        EXPECT_EQ (found.getAllKeys()[0], "IXML");

        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 4800);

        EXPECT_FALSE (readBwfMetadata (temp.file ("missing.wav").getFullPathName(), found, formats));
        EXPECT_EQ (found.size(), 0);

        const auto plain = writeWave (temp.file ("plain.wav"), 100, 48000.0);
        EXPECT_FALSE (readBwfMetadata (plain.getFullPathName(), found, formats));
    }
}

namespace recordingFileOpeningTests
{
    using namespace audiotest;

    TEST (RecordingFileOpening, EveryRefusalSaysWhyAndARecoveredFileSaysHow)
    {
        TempFolder temp;
        juce::AudioFormatManager formats;
        zorv::registerRecordingFormats (formats);

        const auto write = [&] (const char* name, const juce::MemoryBlock& bytes) {
            const auto file = temp.file (name);
            EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
            return file;
        };
        const auto filled = [] (size_t size, char c) {
            juce::MemoryBlock block (size);
            block.fillWith ((juce::uint8) c);
            return block;
        };

        // A recording cut by a power loss: neither its RIFF size nor its data size written.
        WaveBytes cut;
        cut.chunk ("fmt ", WaveBytes::pcmFormat (1, 48000, 16)).text ("data").word (0).bytes (960, 0x11);
        auto cutBytes = WaveBytes::riff (cut.block());
        const uint32_t noSize = 0;
        cutBytes.copyFrom (&noSize, 4, 4);
        const auto unfinished = write ("cut.WAV", cutBytes);

        WaveBytes whole;
        whole.chunk ("fmt ", WaveBytes::pcmFormat (1, 48000, 16)).chunk ("data", filled (960, 0x11));
        const auto good = write ("whole.WAV", WaveBytes::riff (whole.block()));

        const auto pipe = temp.file ("pipe.WAV");
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

        struct Case
        {
            juce::File file;
            const char* problem;   // empty: opened
            const char* note;      // empty: nothing to say
        };

        const Case cases[] = {
            { temp.file ("gone.WAV"), "The file is not there", "" },
            { pipe, "It is not a regular file", "" },
            { write ("short.WAV", filled (4, 'R')), "The file is too short to be a WAVE file", "" },
            { write ("noise.KPX", filled (100, 'x')), "The file begins with neither an Ogg page nor a KPX header", "" },
            { write ("noise.KPZ", filled (500, 'x')), "The file holds no Ogg page", "" },
            { write ("silence.MP3", filled (500, 0)), "The file holds no MPEG audio frame", "" },
            { write ("notes.txt", filled (10, 'n')), "Files of this kind cannot be read", "" },
            { unfinished, "", "The recording was not finished" },
            { good, "", "" },
        };

        for (const auto& c : cases)
        {
            const auto opened = openRecordingFile (formats, c.file);
            EXPECT_EQ (opened.reader == nullptr, juce::String (c.problem).isNotEmpty()) << c.file.getFileName();
            EXPECT_EQ (opened.problem, c.problem) << c.file.getFileName();
            EXPECT_EQ (opened.note.isEmpty(), juce::String (c.note).isEmpty()) << c.file.getFileName() << ": " << opened.note;
            EXPECT_TRUE (opened.note.startsWith (c.note)) << c.file.getFileName() << ": " << opened.note;
        }

        // The player's stream keeps the reason of the first file it could not open.
        juce::TimeSliceThread thread ("opening test");
        FileInputAudioStream stream (thread, formats, true);
        stream.files = juce::StringArray { good.getFullPathName(), temp.file ("short.WAV").getFullPathName() };
        EXPECT_EQ (stream.getNumChannels(), 0);
        EXPECT_EQ (stream.getOpenProblem(), "The file is too short to be a WAVE file");

        stream.files = juce::StringArray { good.getFullPathName(), unfinished.getFullPathName() };
        EXPECT_EQ (stream.getNumChannels(), 1);
        EXPECT_TRUE (stream.getOpenProblem().isEmpty());
    }
}
