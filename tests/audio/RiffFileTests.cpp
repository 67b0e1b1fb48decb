#include "audio/formats/RiffFile.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveBytes.h"

#include <gtest/gtest.h>

namespace riffFileTests
{
    using namespace audiotest;

    namespace
    {
        uint32_t wordAt (const juce::MemoryBlock& m, size_t offset)
        {
            return juce::ByteOrder::littleEndianInt (static_cast<const char*> (m.getData()) + offset);
        }

        juce::MemoryBlock withWord (juce::MemoryBlock m, size_t offset, uint32_t value)
        {
            const auto le = juce::ByteOrder::swapIfBigEndian (value);
            m.copyFrom (&le, offset, 4);
            return m;
        }

        juce::MemoryBlock contents (const juce::File& file)
        {
            juce::MemoryBlock m;
            file.loadFileAsData (m);
            return m;
        }

        juce::MemoryBlock basicWave()
        {
            WaveBytes chunks;
            chunks.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (200));
            return WaveBytes::riff (chunks.block());
        }
    }

    TEST (RiffChunkFiles, MissingPathsAndFoldersOpenNothing)
    {
        TempFolder temp;

        for (const char* mode : { "rb", "wb", "w", "w+", "r+" })
        {
            CFile file;
            EXPECT_EQ (file.open (temp.file ("missing.wav").getFullPathName(), mode), riff::noStream) << mode;
            EXPECT_EQ (file.open (temp.folder.getFullPathName(), mode), riff::noStream) << mode;
            EXPECT_EQ (file.open ({}, mode), riff::noStream) << mode;
        }

        EXPECT_FALSE (temp.file ("missing.wav").exists());
    }

    TEST (RiffChunkFiles, AppendingKeepsContentsPadsOddChunksAndCorrectsTheRiffSize)
    {
        TempFolder temp;
        const auto path = temp.file ("a.wav");
        const auto original = basicWave();
        ASSERT_TRUE (path.replaceWithData (original.getData(), original.getSize()));

        {
            CRiffFile riffFile;
            ASSERT_EQ (riffFile.open (path.getFullPathName(), "wb"), riff::ok);

            uint32_t form = 0, size = 0;
            EXPECT_EQ (riffFile.readHeader (form, size), riff::wrongMode);
            ASSERT_EQ (riffFile.readHeaderForAppend (form, size), riff::ok);
            EXPECT_EQ (form, riff::fourCC ("WAVE"));
            EXPECT_EQ (size, original.getSize() - 8);

            ASSERT_EQ (riffFile.beginChunk (riff::fourCC ("test")), riff::ok);
            ASSERT_EQ (riffFile.write ("abc", 3), riff::ok);
            riffFile.endChunk();

            ASSERT_EQ (riffFile.beginAssociatedDataList(), riff::ok);
            ASSERT_EQ (riffFile.beginChunk (riff::fourCC ("labl")), riff::ok);
            ASSERT_EQ (riffFile.write ("0123456789ab", 12), riff::ok);
            riffFile.endChunk();
            riffFile.endChunk();
        }

        juce::MemoryBlock result;
        ASSERT_TRUE (path.loadFileAsData (result));

        const auto n = original.getSize();
        ASSERT_EQ (result.getSize(), n + 12 + 8 + 24);
        EXPECT_EQ (std::memcmp (result.begin() + 8, original.begin() + 8, n - 8), 0);

        EXPECT_EQ (wordAt (result, n), riff::fourCC ("test"));
        EXPECT_EQ (wordAt (result, n + 4), 3u);
        EXPECT_EQ (result[n + 11], 0);   // the pad byte, not counted

        EXPECT_EQ (wordAt (result, n + 12), riff::fourCC ("LIST"));
        EXPECT_EQ (wordAt (result, n + 16), 24u);
        EXPECT_EQ (wordAt (result, 4), (uint32_t) result.getSize() - 8);
    }

    TEST (RiffChunkFiles, AppendingToAnRf64FileUpdatesItsDs64Sizes)
    {
        TempFolder temp;
        const auto path = temp.file ("rf64.wav");

        // A "JUNK" chunk before "ds64", and sizes in "ds64" that are stale.
        WaveBytes chunks;
        chunks.chunk ("JUNK", WaveBytes::zeros (6))
            .chunk ("ds64", [] { WaveBytes b; b.word (77).word (0).word (40).word (0).bytes (12); return b.block(); }())
            .chunk ("fmt ", WaveBytes::pcmFormat())
            .text ("data")
            .word (0xffffffffu)
            .bytes (40);
        const auto original = withWord (WaveBytes::riff (chunks.block(), "RF64"), 4, 0xffffffffu);
        const auto ds64Body = (size_t) 12 + 14 + 8;
        ASSERT_TRUE (path.replaceWithData (original.getData(), original.getSize()));

        auto append = [&] (uint32_t id, size_t bytes) {
            CRiffFile riffFile;
            ASSERT_EQ (riffFile.open (path.getFullPathName(), "wb"), riff::ok);
            uint32_t form = 0, size = 0;
            ASSERT_EQ (riffFile.readHeaderForAppend (form, size), riff::ok);
            ASSERT_EQ (riffFile.beginChunk (id), riff::ok);
            ASSERT_EQ (riffFile.write (juce::MemoryBlock (bytes, true).getData(), bytes), riff::ok);
            riffFile.endChunk();
        };

        append (riff::fourCC ("cue "), 28);

        auto result = contents (path);
        ASSERT_EQ (result.getSize(), original.getSize() + 36);
        EXPECT_EQ (wordAt (result, 4), 0xffffffffu);   // the 32-bit size stays "see ds64"
        EXPECT_EQ (wordAt (result, ds64Body), (uint32_t) result.getSize() - 8);
        EXPECT_EQ (wordAt (result, ds64Body + 4), 0u);
        EXPECT_EQ (wordAt (result, ds64Body + 8), 40u);    // no audio was written: its size stays
        EXPECT_EQ (wordAt (result, ds64Body + 16), 20u);   // the sample count that was left 0

        // A "data" chunk written in append mode sets the 64-bit data size too.
        append (riff::fourCC ("data"), 10);
        result = contents (path);
        EXPECT_EQ (wordAt (result, ds64Body), (uint32_t) result.getSize() - 8);
        EXPECT_EQ (wordAt (result, ds64Body + 8), 10u);
        EXPECT_EQ (wordAt (result, ds64Body + 16), 5u);
        EXPECT_EQ (wordAt (result, result.getSize() - 14), 0xffffffffu);

        // An RF64 file without "ds64" is left as it was.
        WaveBytes noDs64;
        noDs64.chunk ("fmt ", WaveBytes::pcmFormat()).chunk ("data", WaveBytes::zeros (4));
        const auto bare = withWord (WaveBytes::riff (noDs64.block(), "RF64"), 4, 0xffffffffu);
        ASSERT_TRUE (path.replaceWithData (bare.getData(), bare.getSize()));
        append (riff::fourCC ("cue "), 4);
        result = contents (path);
        ASSERT_EQ (result.getSize(), bare.getSize() + 12);
        EXPECT_EQ (std::memcmp (result.getData(), bare.getData(), bare.getSize()), 0);
    }

    TEST (RiffChunkFiles, ReadingFindsChunksOnEitherSideOfThePosition)
    {
        TempFolder temp;
        const auto path = temp.file ("b.wav");
        const auto data = basicWave();
        path.replaceWithData (data.getData(), data.getSize());

        CRiffFile riffFile;
        ASSERT_EQ (riffFile.open (path.getFullPathName(), "rb"), riff::ok);

        uint32_t form = 0, size = 0;
        EXPECT_EQ (riffFile.readHeaderForAppend (form, size), riff::wrongMode);
        ASSERT_EQ (riffFile.readHeader (form, size), riff::ok);

        ASSERT_TRUE (riffFile.findChunk (riff::fourCC ("data")));
        EXPECT_EQ (riffFile.getCurrentChunk()->size, 200u);
        riffFile.endChunk();
        EXPECT_EQ (riffFile.getDataSize(), 200u);

        // "fmt " lies before the position: the second pass finds it.
        ASSERT_TRUE (riffFile.findChunk (riff::fourCC ("fmt ")));
        EXPECT_EQ (riffFile.getCurrentChunk()->start, 12);
        EXPECT_TRUE (riffFile.fitsInChunk (20, 15));
        EXPECT_FALSE (riffFile.fitsInChunk (20, 16));
        riffFile.endChunk();

        EXPECT_FALSE (riffFile.findChunk (riff::fourCC ("cue ")));
        EXPECT_EQ (riffFile.seekToChunkData(), riff::noCurrentChunk);
    }

    TEST (RiffChunkFiles, WaveFileLearnsFormatAndSizes)
    {
        TempFolder temp;

        struct Case
        {
            const char* name;
            juce::MemoryBlock bytes;
            bool valid;
            uint16_t tag;
            uint32_t rate;
            int header;
        };

        WaveBytes extensible;
        extensible.half (0xfffe).half (2).word (44100).word (44100 * 8).half (8).half (32).half (22).half (32).word (3).half (3).bytes (14);   // IEEE-float sub-format GUID

        WaveBytes extChunks;
        extChunks.chunk ("fmt ", extensible.block()).chunk ("data", WaveBytes::zeros (80));

        WaveBytes rf64Chunks;
        rf64Chunks.chunk ("ds64", [] { WaveBytes b; b.word (1000).word (0).word (80).word (0).word (0); return b.block(); }())
            .chunk ("fmt ", WaveBytes::pcmFormat (2, 96000, 24))
            .text ("data")
            .word (0xffffffffu)
            .bytes (80);

        WaveBytes hugeFormat;
        hugeFormat.text ("fmt ").word (0x7fffffff).bytes (32);

        const Case cases[] = {
            { "pcm", basicWave(), true, 1, 48000, riff::ok },
            { "extensible float", WaveBytes::riff (extChunks.block()), true, 3, 44100, riff::ok },
            { "rf64", WaveBytes::riff (rf64Chunks.block(), "RF64"), true, 1, 96000, riff::ok },
            { "rifx", WaveBytes::riff (extChunks.block(), "RIFX"), false, 0, 0, riff::notRiff },
            { "not wave", WaveBytes::riff (extChunks.block(), "RIFF", "AVI "), false, 0, 0, riff::ok },
            { "fmt larger than the file", WaveBytes::riff (hugeFormat.block()), true, 0, 0, riff::ok },
            { "truncated", [] { juce::MemoryBlock m (6); m.copyFrom ("RIFF\0\0", 0, 6); return m; }(), false, 0, 0, riff::ioFailed },
        };

        for (const auto& c : cases)
        {
            const auto path = temp.file (juce::String (c.name) + ".wav");
            path.replaceWithData (c.bytes.getData(), c.bytes.getSize());

            CWaveFile wave (path.getFullPathName());
            EXPECT_EQ (wave.isValid(), c.valid) << c.name;
            EXPECT_EQ (wave.getFormatTag(), c.tag) << c.name;
            EXPECT_EQ (wave.getSampleRate(), c.rate) << c.name;

            CRiffFile riffFile;
            riffFile.open (path.getFullPathName(), "rb");
            uint32_t form = 0, size = 0;
            EXPECT_EQ (riffFile.readHeader (form, size), c.header) << c.name;
        }

        const auto rf64 = temp.file ("rf64.wav");
        CWaveFile wave (rf64.getFullPathName());
        EXPECT_EQ (wave.getRiffSize(), 1000u);
        EXPECT_EQ (wave.getDataSize(), 80u);
        EXPECT_TRUE (wave.isRF64());
    }

    TEST (RiffChunkFiles, ChunkHeadersThatCannotBeTrustedEndTheSearch)
    {
        TempFolder temp;

        WaveBytes chunks;
        chunks.chunk ("fmt ", WaveBytes::pcmFormat()).text ("d\x01ta").word (4).bytes (4).chunk ("data", WaveBytes::zeros (4));
        const auto bytes = WaveBytes::riff (chunks.block());
        const auto path = temp.file ("bad-id.wav");
        path.replaceWithData (bytes.getData(), bytes.getSize());

        CWaveFile wave (path.getFullPathName());
        EXPECT_FALSE (wave.isValid() && wave.getDataSize() == 4);
        EXPECT_EQ (wave.getSampleRate(), 48000u);

        CRiffFile riffFile;
        riffFile.open (path.getFullPathName(), "rb");
        uint32_t form = 0, size = 0;
        riffFile.readHeader (form, size);
        EXPECT_FALSE (riffFile.findChunk (riff::fourCC ("data")));
    }
}
