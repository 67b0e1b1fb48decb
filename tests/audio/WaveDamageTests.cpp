#include "audio/formats/RecordingFiles.h"
#include "audio/formats/WavFormat.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveBytes.h"

#include <gtest/gtest.h>

namespace waveDamageTests
{
    using namespace audiotest;

    namespace
    {
        juce::MemoryBlock withChunks (std::function<void (WaveBytes&)> add, const char* header = "RIFF")
        {
            WaveBytes chunks;
            add (chunks);
            return WaveBytes::riff (chunks.block(), header);
        }

        juce::MemoryBlock truncated (juce::MemoryBlock m, size_t size)
        {
            m.setSize (size);
            return m;
        }

        juce::MemoryBlock withWord (juce::MemoryBlock m, size_t offset, uint32_t value)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian (value);
            m.copyFrom (&le, offset, 4);
            return m;
        }

        // 16-bit stereo: four bytes a frame, so that a cut inside a frame shows.
        constexpr int frameBytes = 4;
        const juce::MemoryBlock stereoFormat = WaveBytes::pcmFormat (2, 48000, 16);

        int16_t rampSample (int frame, int channel) { return (int16_t) ((frame * 2 + channel) * 16); }

        /** Audio whose every sample tells where it belongs; numBytes need not be whole frames. */
        juce::MemoryBlock ramp (size_t numBytes)
        {
            WaveBytes b;

            for (size_t i = 0; i < numBytes / 2; ++i)
                b.half ((uint16_t) rampSample ((int) i / 2, (int) i % 2));

            b.bytes (numBytes % 2, 0x55);
            return b.block();
        }

        juce::MemoryBlock cueBody (uint32_t count)
        {
            WaveBytes b;
            b.word (count);

            for (uint32_t i = 0; i < count; ++i)
                b.word (i).word (i * 10).text ("data").word (0).word (0).word (i * 10);

            return b.block();
        }

        juce::MemoryBlock labelsBody (uint32_t count)
        {
            WaveBytes b;
            b.text ("adtl");

            for (uint32_t i = 0; i < count; ++i)
            {
                WaveBytes label;
                label.word (i).text ("Cue ").text ("one\0");
                b.chunk ("labl", label.block());
            }

            return b.block();
        }

        struct ReadBack
        {
            std::unique_ptr<juce::AudioFormatReader> reader;
            juce::Result outcome = juce::Result::ok();
            size_t markers = 0;

            juce::String metadata (const char* key) const { return reader->metadataValues.getValue (key, {}); }
        };

        /** Reads bytes from memory as the application reads a file: the reader, then its markers. */
        ReadBack readBack (const juce::MemoryBlock& bytes)
        {
            zorv::WavAudioFormat format;
            ReadBack r;
            // An empty block is not copied: copying one passes a null pointer to memcpy.
            r.reader.reset (format.createReaderFor (new juce::MemoryInputStream (bytes.getData(), bytes.getSize(), ! bytes.isEmpty()), true,
                                                    r.outcome));

            if (r.reader != nullptr)
            {
                MarkerLists lists;
                uint64_t offset = 0;
                appendMarkersFromReader (*r.reader, lists, offset, false, false);
                r.markers = lists.markers.size();
            }

            return r;
        }

        /** Whether the reader gives the ramp's samples from its start. */
        bool readsTheRamp (juce::AudioFormatReader& reader)
        {
            const auto n = (int) reader.lengthInSamples;
            juce::HeapBlock<int> left ((size_t) n + 1), right ((size_t) n + 1);
            int* channels[2] = { left.get(), right.get() };

            if (! reader.read (channels, 2, 0, n, false))
                return false;

            for (int i = 0; i < n; ++i)
                if (left[i] != rampSample (i, 0) * 65536 || right[i] != rampSample (i, 1) * 65536)
                    return false;

            return true;
        }
    }

    TEST (DamagedWaveFiles, AreRefusedWithAReason)
    {
        const auto good = withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (100)); });

        auto format = [] (uint16_t tag, uint16_t bits, uint16_t channels = 1) {
            WaveBytes f;
            f.half (tag).half (channels).word (48000).word (48000u * channels * bits / 8).half ((uint16_t) (channels * bits / 8)).half (bits);
            return f.block();
        };

        WaveBytes unknownSubFormat;
        unknownSubFormat.half (0xfffe).half (1).word (48000).word (96000).half (2).half (16).half (22).half (16).word (4).word (4).bytes (12);

        WaveBytes rf64WithoutDs64;
        rf64WithoutDs64.chunk ("fmt ", WaveBytes::pcmFormat()).text ("data").word (0xffffffffu).bytes (40);

        struct Case
        {
            const char* name;
            juce::MemoryBlock bytes;
            const char* reason;
        };

        const Case cases[] = {
            { "empty", {}, "too short" },
            { "header cut", truncated (good, 10), "too short" },
            { "rifx", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()); }, "RIFX"), "does not begin with a RIFF header" },
            { "not wave", WaveBytes::riff (WaveBytes::zeros (8), "RIFF", "AVI "), "no WAVE audio" },
            { "garbled chunk id", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).text ("\xff\x01zz").word (0); }), "Damaged chunk header at byte 36" },
            { "chunk past the end", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).text ("LIST").word (5000).bytes (12); }), "\"LIST\" chunk at byte 36 runs past the end" },
            { "fmt cut short", truncated (good, 30), "\"fmt \" chunk at byte 12 runs past the end" },
            { "tiny fmt", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::zeros (8)).chunk ("data", WaveBytes::zeros (4)); }), "format chunk is too short" },
            { "absurd channel count", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (0xfff5)).chunk ("data", WaveBytes::zeros (4)); }), "names 65525 channels" },
            { "no channels", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (0)).chunk ("data", WaveBytes::zeros (4)); }), "names 0 channels" },
            { "absurd rate", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (1, 0x7fffffff)).chunk ("data", WaveBytes::zeros (4)); }), "sample rate of 2147483647 Hz" },
            { "no fmt", withChunks ([] (WaveBytes& c) { c.chunk ("data", WaveBytes::zeros (4)); }), "no format chunk" },
            { "no data", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()); }), "no audio data chunk" },
            { "64-bit float", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", format (3, 64)).chunk ("data", WaveBytes::zeros (64)); }), "64-bit floating-point samples are not supported" },
            { "12-bit", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", format (1, 12)).chunk ("data", WaveBytes::zeros (64)); }), "12-bit samples are not supported" },
            { "adpcm", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", format (2, 4)).chunk ("data", WaveBytes::zeros (64)); }), "format tag 0x0002" },
            { "unknown sub-format", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", unknownSubFormat.block()).chunk ("data", WaveBytes::zeros (64)); }), "sub-format 4" },
            { "rf64 without ds64", WaveBytes::riff (rf64WithoutDs64.block(), "RF64"), "no \"ds64\" chunk" },
        };

        for (const auto& c : cases)
        {
            juce::MemoryInputStream in (c.bytes, false);
            zorv::WaveLayout layout;
            const auto result = zorv::inspectWave (in, layout);
            EXPECT_TRUE (result.failed()) << c.name;
            EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.name << ": " << result.getErrorMessage();

            // The reader refuses with the same reason, for the user to see.
            const auto r = readBack (c.bytes);
            EXPECT_EQ (r.reader, nullptr) << c.name;
            EXPECT_EQ (r.outcome.getErrorMessage(), result.getErrorMessage()) << c.name;
        }
    }

    TEST (DamagedWaveFiles, KeepTheAudioAndEveryWholeChunk)
    {
        const auto audio = ramp (400);   // 100 frames
        const auto cues = cueBody (3);
        const auto labels = labelsBody (3);

        auto whole = [&] (WaveBytes& c) { c.chunk ("fmt ", stereoFormat).chunk ("data", audio).chunk ("cue ", cues).chunk ("LIST", labels); };
        const auto good = withChunks (whole);
        const auto riffSizeAt = (size_t) 4;

        WaveBytes oddLabel;
        oddLabel.text ("adtl").text ("labl").word (5).word (0).bytes (1, 'x');

        WaveBytes shortLabel;
        shortLabel.text ("adtl").text ("labl").word (2).text ("ab\0\0");

        struct Case
        {
            const char* name;
            juce::MemoryBlock bytes;
            size_t markers;
            int labels;
            const char* skipped;   // empty: nothing was left out
        };

        const Case cases[] = {
            { "whole", good, 3, 3, "" },
            { "fmt after data", withChunks ([&] (WaveBytes& c) { c.chunk ("data", audio).chunk ("cue ", cues).chunk ("fmt ", stereoFormat); }), 3, 0, "" },
            { "RIFF size ending inside the audio", withWord (good, riffSizeAt, 100), 3, 3, "" },
            { "RIFF size past the end", withWord (good, riffSizeAt, 0x7fff0000), 3, 3, "" },
            { "last LIST missing its last 5 bytes", truncated (good, good.getSize() - 5), 3, 0, "\"LIST\" chunk at byte 528 runs past the end of the file" },
            { "last chunk odd without its pad byte", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", stereoFormat).chunk ("data", audio).chunk ("cue ", cues).chunk ("LIST", oddLabel.block(), false); }), 3, 1, "" },
            { "label too short for its cue id", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", stereoFormat).chunk ("data", audio).chunk ("cue ", cues).chunk ("LIST", shortLabel.block()); }), 3, 0, "label list at byte 528 is damaged" },
            { "cue count past its chunk", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", stereoFormat).chunk ("data", audio).chunk ("cue ", truncated (cues, 30)); }), 0, 0, "claims 3 cue points but holds 1" },
            { "cue chunk too short", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", stereoFormat).chunk ("data", audio).chunk ("cue ", WaveBytes::zeros (2)); }), 0, 0, "cue chunk at byte 444 is too short" },
            { "garbage after the chunks", withChunks ([&] (WaveBytes& c) { whole (c); c.bytes (10, 0xee); }), 3, 3, "Damaged bytes from byte 600" },
        };

        for (const auto& c : cases)
        {
            const auto r = readBack (c.bytes);
            ASSERT_NE (r.reader, nullptr) << c.name << ": " << r.outcome.getErrorMessage();
            EXPECT_EQ (r.reader->lengthInSamples, 100) << c.name;
            EXPECT_TRUE (readsTheRamp (*r.reader)) << c.name;
            EXPECT_EQ (r.markers, c.markers) << c.name;
            EXPECT_EQ (r.metadata ("NumCueLabels").getIntValue(), c.labels) << c.name;
            EXPECT_TRUE (r.metadata (RecordingFiles::recoveredKey).isEmpty()) << c.name;

            const auto skipped = r.metadata (RecordingFiles::skippedKey);
            EXPECT_EQ (skipped.isEmpty(), juce::String (c.skipped).isEmpty()) << c.name << ": " << skipped;
            EXPECT_TRUE (skipped.contains (c.skipped)) << c.name << ": " << skipped;
        }
    }

    TEST (DamagedWaveFiles, CrashCutRecordingsAreReadToTheLastWholeFrame)
    {
        // A recorder that stops abruptly leaves its sizes as they were when it began.
        auto cut = [] (uint32_t riffSize, uint32_t dataSize, size_t audioBytes) {
            WaveBytes c;
            c.chunk ("fmt ", stereoFormat).text ("data").word (dataSize);
            c.out.write (ramp (audioBytes).getData(), audioBytes);
            return withWord (WaveBytes::riff (c.block()), 4, riffSize);
        };

        auto rf64 = [] (uint64_t riffSize, uint64_t dataSize, size_t audioBytes) {
            WaveBytes c;
            c.chunk ("ds64", [&] { WaveBytes b; b.word ((uint32_t) riffSize).word (0).word ((uint32_t) dataSize).word (0).bytes (12); return b.block(); }());
            c.chunk ("fmt ", stereoFormat).text ("data").word (0xffffffffu);
            c.out.write (ramp (audioBytes).getData(), audioBytes);
            return WaveBytes::riff (c.block(), "RF64");
        };

        WaveBytes emptyThenLabels;
        emptyThenLabels.chunk ("fmt ", stereoFormat).chunk ("data", {}).chunk ("LIST", labelsBody (1));

        WaveBytes unfinishedWithLabels;
        unfinishedWithLabels.chunk ("fmt ", stereoFormat).chunk ("data", ramp (400)).chunk ("cue ", cueBody (2));

        struct Case
        {
            const char* name;
            juce::MemoryBlock bytes;
            juce::int64 samples;
            const char* recovered;   // empty: nothing had to be recovered
            size_t markers = 0;
        };

        const Case cases[] = {
            { "RIFF and data size 0", cut (0, 0, 403), 100, "its audio size is 0" },
            { "data size 0", cut (436, 0, 402), 100, "its audio size is 0" },
            { "data size past the end", cut (36 + 4000, 4000, 401), 100, "says 4000 bytes, the file holds 401" },
            { "RIFF size 0, audio past the last data size written", cut (0, 200, 402), 100, "its RIFF size is 0" },
            { "RIFF size 0, nothing past the audio", cut (0, 400, 400), 100, "" },
            { "RIFF size 0, whole chunks after the audio", withWord (WaveBytes::riff (unfinishedWithLabels.block()), 4, 0), 100, "", 2 },
            { "empty data followed by a chunk", WaveBytes::riff (emptyThenLabels.block()), 0, "" },
            { "RF64 data size 0", rf64 (0, 0, 403), 100, "its audio size is 0" },
            { "RF64 data size past the end", rf64 (1 << 20, 1 << 19, 403), 100, "says 524288 bytes, the file holds 403" },
            { "only part of the first frame", cut (0, 0, 3), 0, "its audio size is 0" },
        };

        for (const auto& c : cases)
        {
            const auto r = readBack (c.bytes);
            ASSERT_NE (r.reader, nullptr) << c.name << ": " << r.outcome.getErrorMessage();
            EXPECT_EQ (r.reader->lengthInSamples, c.samples) << c.name;
            EXPECT_TRUE (readsTheRamp (*r.reader)) << c.name;
            EXPECT_EQ (r.markers, c.markers) << c.name;

            const auto recovered = r.metadata (RecordingFiles::recoveredKey);
            EXPECT_EQ (recovered.isEmpty(), juce::String (c.recovered).isEmpty()) << c.name << ": " << recovered;
            EXPECT_TRUE (recovered.contains (c.recovered)) << c.name << ": " << recovered;
        }
    }

    TEST (DamagedWaveFiles, RecoveryNeverWritesToTheRecording)
    {
        TempFolder temp;
        WaveBytes c;
        c.chunk ("fmt ", stereoFormat).text ("data").word (0).bytes (4001, 0x21);
        const auto bytes = withWord (WaveBytes::riff (c.block()), 4, 0);

        const auto file = temp.file ("crashed.wav");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        ASSERT_TRUE (file.setReadOnly (true));
        const auto modified = file.getLastModificationTime();

        juce::AudioFormatManager formats;
        zorv::registerRecordingFormats (formats);

        {
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->lengthInSamples, 1000);
            EXPECT_TRUE (reader->metadataValues[RecordingFiles::recoveredKey].isNotEmpty());

            juce::AudioBuffer<float> buffer (2, 1000);
            EXPECT_TRUE (reader->read (&buffer, 0, 1000, 0, true, true));

            MarkerLists lists;
            loadRecordingMarkers (juce::StringArray (file.getFullPathName()), lists, formats, true);
        }

        juce::MemoryBlock after;
        ASSERT_TRUE (file.loadFileAsData (after));
        EXPECT_EQ (after, bytes);
        EXPECT_EQ (file.getLastModificationTime(), modified);
        file.setReadOnly (false);
    }

    TEST (DamagedWaveFiles, AudioCutShortKeepsWhatIsThere)
    {
        // The data chunk says 100 samples, the file holds 40 of them.
        auto bytes = withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (200)); });
        bytes.setSize (bytes.getSize() - 120);

        zorv::WavAudioFormat format;
        juce::MemoryInputStream* in = new juce::MemoryInputStream (bytes, true);
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (in, true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 40);
    }

    TEST (DamagedWaveFiles, EmptyIxmlChunkIsNoDocument)
    {
        const auto bytes = withChunks ([] (WaveBytes& c) {
            c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("iXML", {}).chunk ("data", WaveBytes::zeros (4));
        });

        juce::MemoryInputStream in (bytes, false);
        zorv::WaveLayout layout;
        ASSERT_TRUE (zorv::inspectWave (in, layout).wasOk());
        EXPECT_TRUE (layout.ixml.isEmpty());
        EXPECT_EQ (layout.xmlChunks.size(), 1u);
    }

    TEST (DamagedWaveFiles, ReaderLeavesTheStreamToTheCallerWhenAskedTo)
    {
        const auto bytes = withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()); });
        juce::MemoryInputStream in (bytes, false);

        zorv::WavAudioFormat format;
        EXPECT_EQ (format.createReaderFor (&in, false), nullptr);
        EXPECT_EQ (in.getTotalLength(), (juce::int64) bytes.getSize());   // still alive and ours
    }

    TEST (DamagedWaveFiles, InputsThatOnceBrokeTheReaderAreHandled)
    {
        // Files the fuzzer found: an absurd channel count, a malformed iXML document, an empty
        // iXML chunk, an RF64 file whose "data" field disagrees with its "ds64" chunk, a label list
        // that ends the file without its pad byte (JUCE's reader never finished it from memory).
        // Each is read from its file and from memory, as the fuzzer reads it.
        const auto folder = juce::File (VELMARO_SOURCE_DIR).getChildFile ("tests/fuzz/regressions/riff_cue_reader");
        const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
        ASSERT_FALSE (files.isEmpty());

        zorv::WavAudioFormat format;

        for (const auto& file : files)
            for (const bool fromMemory : { false, true })
            {
                juce::MemoryBlock bytes;
                ASSERT_TRUE (file.loadFileAsData (bytes));

                std::unique_ptr<juce::InputStream> stream;

                if (fromMemory)
                    stream = std::make_unique<juce::MemoryInputStream> (bytes, true);
                else
                    stream = file.createInputStream();

                std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream.release(), true));

                if (reader == nullptr)
                    continue;

                EXPECT_LE (reader->numChannels, zorv::WavAudioFormat::maxChannels) << file.getFileName();

                juce::AudioBuffer<float> buffer ((int) reader->numChannels, 64);
                reader->read (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, 64);

                auto ixml = reader->metadataValues.getValue (RecordingConstants::ixmlKey, {});
                uint64_t midnight = 0, reference = 0;
                readIxmlTimestamps (ixml, midnight, reference);
                writeIxmlTimestamps (ixml, 1, 2);

                MarkerLists lists;
                uint64_t offset = 0;
                appendMarkersFromReader (*reader, lists, offset, true, true);
                buildDropoutRanges (lists);
            }
    }

    TEST (DamagedWaveFiles, MarkerCountsFromMetadataAreBounded)
    {
        // Another reader could report any count: markers never grow beyond what one file may hold.
        struct CountingReader : public juce::AudioFormatReader
        {
            CountingReader() : juce::AudioFormatReader (nullptr, "test")
            {
                sampleRate = 48000;
                lengthInSamples = 1000;
                numChannels = 1;
                metadataValues.set ("NumCuePoints", "4294967295");
                metadataValues.set ("ConstantDropCues", "1");
                metadataValues.set ("Cue1Offset", "12");
            }

            bool readSamples (int* const*, int, int, juce::int64, int) override { return false; }
        };

        CountingReader reader;
        MarkerLists lists;
        uint64_t offset = 0;
        appendMarkersFromReader (reader, lists, offset, false, false);

        EXPECT_EQ (lists.markers.size(), (size_t) RecordingFiles::maxMarkersPerFile);
        EXPECT_EQ (lists.markers[1].position, 12.0);
        EXPECT_EQ (offset, 1000u);
    }
}
