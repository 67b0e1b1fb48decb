#include "audio/formats/RecordingFiles.h"
#include "audio/formats/WavFormat.h"
#include "audio/WaveBytes.h"

#include <gtest/gtest.h>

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
}

TEST (DamagedWaveFiles, AreRefusedWithAReason)
{
    const auto good = withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (100)); });

    WaveBytes absurdCue;
    absurdCue.word (0xfffffff0u).word (0).word (10);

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
        { "absurd cue count", withChunks ([&] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("cue ", absurdCue.block()).chunk ("data", WaveBytes::zeros (4)); }), "claims 4294967280 cue points but holds 0" },
        { "empty cue chunk", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("cue ", WaveBytes::zeros (2)).chunk ("data", WaveBytes::zeros (4)); }), "cue chunk is too short" },
        { "absurd channel count", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (0xfff5)).chunk ("data", WaveBytes::zeros (4)); }), "names 65525 channels" },
        { "no channels", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (0)).chunk ("data", WaveBytes::zeros (4)); }), "names 0 channels" },
        { "absurd rate", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat (1, 0x7fffffff)).chunk ("data", WaveBytes::zeros (4)); }), "sample rate of 2147483647 Hz" },
        { "no fmt", withChunks ([] (WaveBytes& c) { c.chunk ("data", WaveBytes::zeros (4)); }), "no format chunk" },
        { "no data", withChunks ([] (WaveBytes& c) { c.chunk ("fmt ", WaveBytes::pcmFormat()); }), "no audio data chunk" },
    };

    zorv::WavAudioFormat format;

    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.bytes, false);
        zorv::WaveLayout layout;
        const auto result = zorv::inspectWave (in, layout);
        EXPECT_TRUE (result.failed()) << c.name;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.name << ": " << result.getErrorMessage();

        auto* stream = new juce::MemoryInputStream (c.bytes, true);
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
        EXPECT_EQ (reader, nullptr) << c.name;
    }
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
    // iXML chunk, an RF64 file whose "data" field disagrees with its "ds64" chunk.
    const auto folder = juce::File (VELMARO_SOURCE_DIR).getChildFile ("tests/fuzz/regressions/riff_cue_reader");
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_FALSE (files.isEmpty());

    zorv::WavAudioFormat format;

    for (const auto& file : files)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            continue;

        EXPECT_LE (reader->numChannels, zorv::WavAudioFormat::maxChannels) << file.getFileName();

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, 64);
        reader->read (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, 64);

        auto ixml = reader->metadataValues.getValue (RecordingFiles::ixmlKey, {});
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
