#include "audio/codecs/SheersndDecoder.h"
#include "audio/formats/KpxAudioFormat.h"
#include "audio/formats/KpzAudioFormat.h"
#include "audio/formats/OggPages.h"
#include "audio/formats/WavFormat.h"
#include "audio/AudioTestSupport.h"
#include "peers/KpxFiles.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <random>
#include <thread>

namespace kpxFormatTests
{
    using namespace peers::kpx;

    using Kind = peers::kpx::Kind;

    namespace
    {
        /** A stream over bytes in memory that counts how often it is read or moved. */
        struct CountingStream : public juce::MemoryInputStream
        {
            CountingStream (const Bytes& b, bool* deletedFlag = nullptr)
                : juce::MemoryInputStream (b.data(), b.size(), true), deleted (deletedFlag) {}

            ~CountingStream() override
            {
                if (deleted != nullptr)
                    *deleted = true;
            }

            int read (void* dest, int n) override
            {
                ++reads;
                return juce::MemoryInputStream::read (dest, n);
            }
            bool setPosition (juce::int64 p) override
            {
                ++moves;
                return juce::MemoryInputStream::setPosition (p);
            }

            int reads = 0, moves = 0;
            bool* deleted = nullptr;
        };

        std::unique_ptr<juce::AudioFormatReader> openBytes (const Bytes& bytes)
        {
            zorv::KPXEncoderAudioFormat format;
            return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (new CountingStream (bytes), true));
        }

        std::vector<int32_t> readInts (juce::AudioFormatReader& reader, juce::int64 start, int n, bool* ok = nullptr)
        {
            std::vector<int> out ((size_t) n, 0x5A5A5A5A);
            int* channels[] = { out.data() };
            const auto result = reader.read (channels, 1, start, n, false);

            if (ok != nullptr)
                *ok = result;

            return { out.begin(), out.end() };
        }

        std::vector<int32_t> slice (const std::vector<int32_t>& v, int64_t start, int n)
        {
            return { v.begin() + start, v.begin() + start + n };
        }

        std::vector<int32_t> joined (std::vector<int32_t> a, const std::vector<int32_t>& b)
        {
            a.insert (a.end(), b.begin(), b.end());
            return a;
        }

        const char* kindName (Kind k)
        {
            return k == Kind::pcm ? "PCM" : (k == Kind::sheersnd ? "Sheersnd" : "ZORVC");
        }

        /** Fixtures are small: half a second of a moving signal. */
        EncodedFile encodeSmall (Kind kind, const Options& options = {}, int seed = 1)
        {
            return encode (kind, makeSignal (24000, options.sampleRate, 0.5, seed), options);
        }

        struct KpxFormatTest : public ::testing::Test
        {
            KpxFormatTest()
            {
                zorv::registerRecordingFormats (formats);
                zorv::setSheersndNoiseState (1);
            }

            juce::File write (const juce::String& name, const Bytes& bytes)
            {
                const auto file = temp.file (name);
                EXPECT_TRUE (writeFile (file, bytes));
                return file;
            }

            std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
            {
                return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
            }

            juce::AudioFormatManager formats;
            audiotest::TempFolder temp;
        };

        /** Bytes of a PCM page holding the given samples' upper 24 bits. */
        Bytes pcmPayload (const std::vector<int32_t>& samples)
        {
            Bytes b;

            for (const auto s : samples)
            {
                b.push_back ((uint8_t) ((uint32_t) s >> 8));
                b.push_back ((uint8_t) ((uint32_t) s >> 16));
                b.push_back ((uint8_t) ((uint32_t) s >> 24));
            }

            return b;
        }

        std::vector<int32_t> kpxRamp (int n, int32_t from)
        {
            std::vector<int32_t> v ((size_t) n);

            for (int i = 0; i < n; ++i)
                v[(size_t) i] = (int32_t) ((uint32_t) from + (uint32_t) i * 0x10100u) & (int32_t) 0xFFFFFF00;

            return v;
        }
    }

    TEST_F (KpxFormatTest, EveryKindReadsFromTheStartAsItsEncoderReconstructedIt)
    {
        struct Case
        {
            Kind kind;
            Options options;
            const char* what;
        };

        Options base;
        Options offsetClock;
        offsetClock.granuleBase = 123456;
        Options secondsGranule;
        secondsGranule.granuleInSamples = false;
        Options granuleAtStart;
        granuleAtStart.sheersndGranuleAtStart = true;
        Options longPages;
        longPages.segmentsPerPage = 7;

        const Case cases[] = {
            { Kind::pcm, base, "PCM" },
            { Kind::pcm, offsetClock, "PCM on a running clock" },
            { Kind::pcm, secondsGranule, "PCM with granules in rate units" },
            { Kind::sheersnd, base, "Sheersnd" },
            { Kind::sheersnd, offsetClock, "Sheersnd on a running clock" },
            { Kind::sheersnd, granuleAtStart, "Sheersnd whose first granule is 0" },
            { Kind::sheersnd, longPages, "Sheersnd, 7 blocks a page" },
            { Kind::zorvc, base, "ZORVC" },
            { Kind::zorvc, offsetClock, "ZORVC on a running clock" },
            { Kind::zorvc, longPages, "ZORVC, 7 segments a page" },
        };

        for (const auto& c : cases)
        {
            const auto file = encodeSmall (c.kind, c.options);
            ASSERT_GT (file.length, 4096) << c.what;
            const auto path = write ("take.KPX", file.bytes);

            zorv::setSheersndNoiseState (1);
            auto reader = open (path);
            ASSERT_NE (reader, nullptr) << c.what;
            EXPECT_EQ (reader->getFormatName(), "KPX file");
            EXPECT_EQ (reader->sampleRate, 48000.0);
            EXPECT_EQ (reader->numChannels, 1u);
            EXPECT_EQ (reader->lengthInSamples, file.length) << c.what << ": the last page lies outside the length";

            auto* kpx = dynamic_cast<zorv::KPXEncoderAudioFormat::Reader*> (reader.get());
            ASSERT_NE (kpx, nullptr);
            EXPECT_EQ (kpx->isPcm, c.kind == Kind::pcm);

            // Blocks of every size, across page boundaries and within cached pages.
            std::mt19937 random (7);
            std::vector<int32_t> got;

            for (juce::int64 at = 0; at < file.length;)
            {
                const auto n = (int) std::min<juce::int64> (file.length - at, 1 + (int) (random() % 3000));
                bool ok = false;
                const auto block = readInts (*reader, at, n, &ok);
                ASSERT_TRUE (ok) << c.what << " at " << at;
                got.insert (got.end(), block.begin(), block.end());
                at += n;
            }

            ASSERT_EQ (got.size(), (size_t) file.length);
            EXPECT_TRUE (got == slice (file.expected, 0, (int) file.length)) << c.what;
        }
    }

    TEST_F (KpxFormatTest, PcmSamplesAreTheFilesUpper24Bits)
    {
        const std::vector<int32_t> samples { 0x12345600, (int32_t) 0x80000000, 0x7FFFFF00, -256, 0 };
        auto page = samples;
        page.resize (1360, 0);

        FileBuilder builder (pcmHeader (48000, 1, true));
        builder.addPage (1360, equalLacing (17, 240), pcmPayload (page));
        builder.addPage (2720, equalLacing (17, 240), pcmPayload (page), zorv::ogg::lastPage);

        // The bytes as the file holds them: least significant first.
        EXPECT_EQ (pcmPayload ({ 0x12345600 }), (Bytes { 0x56, 0x34, 0x12 }));

        auto reader = openBytes (builder.bytes);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples, 1360);
        EXPECT_EQ (readInts (*reader, 0, 5), samples);
    }

    TEST_F (KpxFormatTest, ChannelsAfterTheFirstCarryACopyOfIt)
    {
        Options stereo;
        stereo.channels = 2;
        const auto file = encodeSmall (Kind::zorvc, stereo);
        auto reader = openBytes (file.bytes);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->numChannels, 2u);

        std::vector<int> left (3000, 1), right (3000, 2);
        int* channels[] = { left.data(), right.data() };
        ASSERT_TRUE (reader->read (channels, 2, 1000, 3000, false));
        EXPECT_EQ (left, right);
        EXPECT_TRUE (std::vector<int32_t> (left.begin(), left.end()) == slice (file.expected, 1000, 3000));

        // Through a float buffer, as the player reads.
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        ASSERT_TRUE (reader->read (&buffer, 0, 512, 2000, true, true));

        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (0, i), buffer.getSample (1, i));
    }

    TEST_F (KpxFormatTest, ARepeatedReadIsServedFromTheCacheWithoutTouchingTheStream)
    {
        const auto file = encodeSmall (Kind::sheersnd);
        auto* stream = new CountingStream (file.bytes);
        zorv::KPXEncoderAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
        ASSERT_NE (reader, nullptr);

        // Two pages' worth, across their boundary. (A Sheersnd decoder runs on from wherever it
        // was, so these are not the samples of a decode from the start.)
        const auto boundary = file.pageStarts[2];
        bool ok = false;
        const auto first = readInts (*reader, boundary - 300, 700, &ok);
        ASSERT_TRUE (ok);

        const auto reads = stream->reads, moves = stream->moves;
        EXPECT_EQ (readInts (*reader, boundary - 300, 700), first);
        EXPECT_EQ (readInts (*reader, boundary - 100, 50), slice (first, 200, 50));
        EXPECT_EQ (stream->reads, reads);
        EXPECT_EQ (stream->moves, moves);
    }

    TEST_F (KpxFormatTest, AReadPastTheLengthKeepsWhatPrecedesItAndFails)
    {
        const auto file = encodeSmall (Kind::pcm);
        auto* stream = new CountingStream (file.bytes);
        zorv::KPXEncoderAudioFormat format;
        std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (stream, true));
        ASSERT_NE (reader, nullptr);
        const auto length = reader->lengthInSamples;

        bool ok = false;
        EXPECT_EQ (readInts (*reader, length - 100, 100, &ok), slice (file.expected, length - 100, 100));
        EXPECT_TRUE (ok) << "the last samples before the length";

        auto straddling = readInts (*reader, length - 10, 30, &ok);
        EXPECT_FALSE (ok);
        EXPECT_EQ (slice (straddling, 0, 10), slice (file.expected, length - 10, 10));
        EXPECT_EQ (slice (straddling, 10, 20), std::vector<int32_t> (20, 0));

        // Wholly beyond: zeros, a failure, and no scan of the stream.
        const auto reads = stream->reads, moves = stream->moves;
        EXPECT_EQ (readInts (*reader, length + 5000, 64, &ok), std::vector<int32_t> (64, 0));
        EXPECT_FALSE (ok);
        EXPECT_EQ (stream->reads, reads);
        EXPECT_EQ (stream->moves, moves);
    }

    TEST_F (KpxFormatTest, ALastPageWithABadCrcShortensTheRecordingToThePageBefore)
    {
        auto file = encodeSmall (Kind::pcm);
        const auto pages = file.pageStarts.size();

        // Rewrite the last page without its end-of-stream bit, then damage one payload byte.
        auto bytes = file.bytes;
        const auto lastStart = [&] {
            for (auto p = bytes.size() - 27;; --p)
                if (std::memcmp (bytes.data() + p, "OggS", 4) == 0)
                    return p;
        }();

        bytes[lastStart + 5] = 0;
        const auto lastPageBytes = bytes.size() - lastStart;
        putLE32 (bytes, lastStart + 22, zorv::ogg::pageCrc (bytes.data() + lastStart, lastPageBytes));

        {
            auto reader = openBytes (bytes);
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->lengthInSamples, file.pageStarts[pages - 1]) << "an intact last page";
        }

        bytes[bytes.size() - 7] ^= 0x40;
        auto reader = openBytes (bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, file.pageStarts[pages - 2]);
        EXPECT_EQ (readInts (*reader, reader->lengthInSamples - 50, 50), slice (file.expected, reader->lengthInSamples - 50, 50));

        // A page that ends the stream is taken without its CRC.
        auto ending = file.bytes;
        ending[ending.size() - 7] ^= 0x40;
        auto endingReader = openBytes (ending);
        ASSERT_NE (endingReader, nullptr);
        EXPECT_EQ (endingReader->lengthInSamples, file.pageStarts[pages - 1]);
    }

    TEST_F (KpxFormatTest, APcmPageOfOtherThan17SegmentsIsSilence)
    {
        const auto a = kpxRamp (1360, 0x10000000), b = kpxRamp (1360, 0x20000000), c = kpxRamp (1360, 0x30000000);

        FileBuilder builder (pcmHeader (48000, 1, true));
        builder.addPage (1360, equalLacing (17, 240), pcmPayload (a));
        builder.addPage (2720, equalLacing (16, 240), pcmPayload (slice (b, 0, 1280)));   // header type 0, 16 segments
        builder.addPage (4080, equalLacing (17, 240), pcmPayload (c));
        builder.addPage (5440, equalLacing (17, 240), pcmPayload (c), zorv::ogg::lastPage);

        auto reader = openBytes (builder.bytes);
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples, 4080);

        bool ok = false;
        const auto all = readInts (*reader, 0, 4080, &ok);
        ASSERT_TRUE (ok);
        EXPECT_EQ (slice (all, 0, 1360), a);
        EXPECT_EQ (slice (all, 1360, 1360), std::vector<int32_t> (1360, 0));
        EXPECT_EQ (slice (all, 2720, 1360), c);
    }

    TEST_F (KpxFormatTest, HeadersOfEveryFormAreFound)
    {
        const auto samples = kpxRamp (1360, 0x01000000);

        const auto pcmPages = [&] (FileBuilder builder, uint64_t granuleScale) {
            builder.addPage (1360 * granuleScale, equalLacing (17, 240), pcmPayload (samples));
            builder.addPage (2720 * granuleScale, equalLacing (17, 240), pcmPayload (samples));
            builder.addPage (4080 * granuleScale, equalLacing (17, 240), pcmPayload (samples), zorv::ogg::lastPage);
            return builder.bytes;
        };

        struct Case
        {
            const char* what;
            Bytes bytes;
            double rate;
            unsigned channels;
        };

        const Case cases[] = {
            { "a raw \"PCM     \" record at offset 5", pcmPages (FileBuilder (pcmHeader (44100, 1, true), false, 5), 1), 44100.0, 1 },
            { "a raw record at offset 0", pcmPages (FileBuilder (pcmHeader (48000, 3, true), false, 0), 1), 48000.0, 3 },
            { "granules in rate units", pcmPages (FileBuilder (pcmHeader (48000, 1, false)), 48000), 48000.0, 1 },
            { "the short \"PCM \" tag", pcmPages (FileBuilder (shortPcmHeader (32000, 2)), 32000), 32000.0, 2 },
        };

        for (const auto& c : cases)
        {
            auto reader = openBytes (c.bytes);
            ASSERT_NE (reader, nullptr) << c.what;
            EXPECT_EQ (reader->sampleRate, c.rate) << c.what;
            EXPECT_EQ (reader->numChannels, c.channels) << c.what;
            ASSERT_EQ (reader->lengthInSamples, 2720) << c.what;
            EXPECT_EQ (readInts (*reader, 1300, 100), joined (slice (samples, 1300, 60), slice (samples, 0, 40))) << c.what;
        }
    }

    TEST_F (KpxFormatTest, SeeksLandOnTheRightSample)
    {
        struct Case
        {
            Kind kind;
            int settling;      // samples after a seek before the decoder has caught up
            double minSnrDb;   // against the linear decode, after settling
        };

        // PCM is exact. A ZORVC decoder restarts, waits up to 272 samples for the next period
        // boundary and rebuilds its predictor from what it decodes: measured 23 dB or more after
        // 1,024 samples. A Sheersnd decoder runs on from wherever it was; the header bytes bring
        // back its gain and, one stage a block from the page's start, its coefficients, but its
        // lattice adapts slowly: measured 21 dB or more after 16,384 samples, 30 dB after 32,768.
        const Case cases[] = {
            { Kind::pcm, 0, 0.0 },
            { Kind::sheersnd, 16384, 20.0 },
            { Kind::zorvc, 1024, 20.0 },
        };

        for (const auto& c : cases)
        {
            const auto file = encode (c.kind, makeSignal (120000, 48000.0, 0.5, 5));
            zorv::setSheersndNoiseState (1);
            auto reader = openBytes (file.bytes);
            ASSERT_NE (reader, nullptr);

            std::mt19937 random (9);
            constexpr int n = 32768;

            for (int trial = 0; trial < 12; ++trial)
            {
                const auto at = 1 + (juce::int64) (random() % (uint32_t) (reader->lengthInSamples - n - 2));
                bool ok = false;
                const auto got = readInts (*reader, at, n, &ok);
                ASSERT_TRUE (ok) << kindName (c.kind) << " at " << at;

                if (c.kind == Kind::pcm)
                {
                    ASSERT_EQ (got, slice (file.expected, at, n)) << at;
                    continue;
                }

                // On the right sample: the linear decode one sample either way fits worse (this
                // signal is mostly low: a sample's shift costs only a few dB).
                const auto settled = (size_t) c.settling;
                const auto snr = snrDb (slice (file.expected, at, n), got, settled);
                EXPECT_GT (snr, c.minSnrDb) << kindName (c.kind) << " at " << at;
                EXPECT_GT (snr, snrDb (slice (file.expected, at - 1, n), got, settled) + 0.5) << kindName (c.kind) << " at " << at;
                EXPECT_GT (snr, snrDb (slice (file.expected, at + 1, n), got, settled) + 0.5) << kindName (c.kind) << " at " << at;
            }
        }
    }

    TEST_F (KpxFormatTest, DamagedFilesAreRefusedWithTheirReason)
    {
        const auto goodPcm = encodeSmall (Kind::pcm).bytes;

        const auto withHeaderPage = [] (const Bytes& record) {
            return FileBuilder (record).bytes;
        };

        const auto pcmWithPages = [] (uint64_t firstGranule, uint64_t lastGranule, uint32_t lastSequence) {
            const auto samples = kpxRamp (1360, 0);
            FileBuilder builder (pcmHeader (48000, 1, true));
            builder.addPage (firstGranule, equalLacing (17, 240), pcmPayload (samples));
            builder.nextSequence = lastSequence;
            builder.addPage (lastGranule, equalLacing (17, 240), pcmPayload (samples), zorv::ogg::lastPage);
            return builder.bytes;
        };

        const auto zorvcRecord = zorvcHeader (48000, 1);
        auto cutSegmentTable = withHeaderPage (pcmHeader (48000, 1, true));
        cutSegmentTable[26] = 40;
        cutSegmentTable.resize (30);

        auto recordPastTheEnd = withHeaderPage (pcmHeader (48000, 1, true));
        recordPastTheEnd.resize (recordPastTheEnd.size() - 3);

        Bytes notKpx (200, 'x');
        std::memcpy (notKpx.data(), "RIFF....WAVEfmt ", 16);

        struct Case
        {
            const char* what;
            Bytes bytes;
            const char* reason;
        };

        const Case cases[] = {
            { "too short", Bytes (20, 0), "too short" },
            { "neither Ogg nor a header", notKpx, "neither an Ogg page nor a KPX header" },
            { "a cut segment table", cutSegmentTable, "segment table is cut short" },
            { "a header record of 7 bytes", withHeaderPage (Bytes { 'P', 'C', 'M', ' ', 1, 2, 3 }), "shorter than 8 bytes" },
            { "a header record cut by the end", recordPastTheEnd, "header record is cut short" },
            { "a ZORVC record too short for its fields", withHeaderPage (Bytes (zorvcRecord.begin(), zorvcRecord.begin() + 18)), "header record is cut short" },
            { "an unknown tag", withHeaderPage (Bytes (24, 'Q')), "not a known payload kind" },
            { "a rate of 0", withHeaderPage (pcmHeader (0, 1, true)), "no sample rate" },
            { "no channels", withHeaderPage (sheersndHeader (48000, 0)), "no channels" },
            { "ZORVC at 22050 Hz", withHeaderPage (zorvcHeader (22050, 1)), "does not support a sample rate of 22050 Hz" },
            { "4 billion pages", pcmWithPages (1360, 2720, 0xFFFFFF00u), "claims more pages than the file can hold" },
            { "a first granule beyond range", pcmWithPages ((uint64_t) 1 << 63, 2720, 2), "first data page's granule position is out of range" },
            { "a last page before the first", pcmWithPages (100000, 1360, 2), "last page's granule position is out of range" },
        };

        for (const auto& c : cases)
        {
            juce::MemoryInputStream stream (c.bytes.data(), c.bytes.size(), false);
            zorv::KpxLayout layout;
            const auto result = zorv::inspectKpx (stream, layout);
            EXPECT_TRUE (result.failed()) << c.what;
            EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
            EXPECT_EQ (openBytes (c.bytes), nullptr) << c.what;
        }

        juce::MemoryInputStream good (goodPcm.data(), goodPcm.size(), false);
        zorv::KpxLayout layout;
        EXPECT_TRUE (zorv::inspectKpx (good, layout).wasOk());
    }

    TEST_F (KpxFormatTest, AValidHeaderWithoutAWholeDataPageIsAnEmptyRecording)
    {
        auto bytes = FileBuilder (zorvcHeader (48000, 1)).bytes;
        const auto page = oggPage (0, 480, 0, 1, equalLacing (1, 245), Bytes (245, 0x80));
        bytes.insert (bytes.end(), page.begin(), page.begin() + 20);   // cut within its header

        auto reader = openBytes (bytes);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 0);
        EXPECT_EQ (reader->sampleRate, 48000.0);

        bool ok = true;
        EXPECT_EQ (readInts (*reader, 0, 10, &ok), std::vector<int32_t> (10, 0));
        EXPECT_FALSE (ok);
    }

    TEST_F (KpxFormatTest, CraftedPagesNeverOverrunTheCache)
    {
        // 619 Sheersnd blocks in one page decode to 126,276 samples; the granules give the page
        // 65,536. The decoder works in room of its own; only the page's samples reach the cache.
        SheersndEncoder encoder (48000);
        const auto source = makeSignal (204 * 619, 48000.0, 0.4, 6);
        std::vector<int32_t> reconstruction;
        Bytes big;

        for (int b = 0; b < 619; ++b)
        {
            const auto block = encoder.encodeBlock (source.data() + b * 204, false, reconstruction);
            big.insert (big.end(), block.begin(), block.end());
        }

        Bytes lacing (255, 255);
        const auto used = 255 * 254 + (int) (big.size() - 255 * 254);
        lacing[254] = (uint8_t) (big.size() - 255 * 254);
        ASSERT_EQ ((size_t) used, big.size());

        const auto build = [&] (uint64_t segmentSamples) {
            FileBuilder builder (sheersndHeader (48000, 1));
            builder.addPage (0, lacing, big);   // a first granule of 0: granules are page starts
            builder.addPage (segmentSamples, equalLacing (1, 105), Bytes (big.begin(), big.begin() + 105));
            builder.addPage (segmentSamples + 204, equalLacing (1, 105), Bytes (big.begin(), big.begin() + 105), zorv::ogg::lastPage);
            return builder.bytes;
        };

        zorv::setSheersndNoiseState (1);
        auto reader = openBytes (build (65536));
        ASSERT_NE (reader, nullptr);
        ASSERT_EQ (reader->lengthInSamples, 65536 + 204);

        bool ok = false;
        const auto first = readInts (*reader, 0, 65536, &ok);
        ASSERT_TRUE (ok);
        EXPECT_TRUE (first == slice (reconstruction, 0, 65536));
        readInts (*reader, 65000, 700, &ok);
        EXPECT_TRUE (ok);

        // A page longer than the cache cannot be served.
        auto tooLong = openBytes (build (65537));
        ASSERT_NE (tooLong, nullptr);
        readInts (*tooLong, 0, 100, &ok);
        EXPECT_FALSE (ok);

        // A PCM page short of three bytes per sample gives silence for the rest.
        FileBuilder pcm (pcmHeader (48000, 1, true));
        const auto samples = kpxRamp (1360, 0x100);
        pcm.addPage (2000, equalLacing (17, 240), pcmPayload (samples));   // granule claims 2000 - 1360 = 640 too many before
        pcm.addPage (4000, equalLacing (17, 240), pcmPayload (samples));
        pcm.addPage (6000, equalLacing (17, 240), pcmPayload (samples), zorv::ogg::lastPage);
        auto shortPcm = openBytes (pcm.bytes);
        ASSERT_NE (shortPcm, nullptr);
        ASSERT_EQ (shortPcm->lengthInSamples, 4000);
        const auto all = readInts (*shortPcm, 0, 4000, &ok);
        ASSERT_TRUE (ok);
        EXPECT_EQ (slice (all, 0, 1360), samples);
        EXPECT_EQ (slice (all, 1360, 640), std::vector<int32_t> (640, 0));
        EXPECT_EQ (slice (all, 2000, 1360), samples);
    }

    TEST_F (KpxFormatTest, AStreamIsDeletedOnRefusalOnlyWhenAsked)
    {
        const Bytes notKpx (100, 'x');
        zorv::KPXEncoderAudioFormat format;

        bool deleted = false;
        auto* kept = new CountingStream (notKpx, &deleted);
        EXPECT_EQ (format.createReaderFor (kept, false), nullptr);
        EXPECT_FALSE (deleted);
        delete kept;
        EXPECT_TRUE (deleted);

        deleted = false;
        EXPECT_EQ (format.createReaderFor (new CountingStream (notKpx, &deleted), true), nullptr);
        EXPECT_TRUE (deleted);
    }

    TEST_F (KpxFormatTest, FormatsAfterKpxStillGetTheFilesItRefuses)
    {
        KpzBuilder kpz;
        kpz.addPage (0, Bytes (40, 0x20), zorv::ogg::firstPage);
        kpz.addPage (0, Bytes (40, 0x30));

        auto reader = std::unique_ptr<juce::AudioFormatReader> (
            formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (kpz.bytes.data(), kpz.bytes.size(), true)));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getFormatName(), "KPZ file");

        // The registration order: WAV, MP3, KPX, KPZ.
        ASSERT_EQ (formats.getNumKnownFormats(), 4);
        EXPECT_EQ (formats.getKnownFormat (2)->getFormatName(), "KPX file");
        EXPECT_EQ (formats.getKnownFormat (3)->getFormatName(), "KPZ file");
        EXPECT_NE (formats.findFormatForFileExtension ("kpx"), nullptr);
    }

    TEST_F (KpxFormatTest, LiboggAcceptsEveryPageTheWriterMakes)
    {
        for (const auto kind : { Kind::pcm, Kind::sheersnd, Kind::zorvc })
        {
            const auto file = encodeSmall (kind);

            ogg_sync_state sync;
            ogg_sync_init (&sync);
            auto* buffer = ogg_sync_buffer (&sync, (long) file.bytes.size());
            std::memcpy (buffer, file.bytes.data(), file.bytes.size());
            ogg_sync_wrote (&sync, (long) file.bytes.size());

            ogg_page page;
            size_t pages = 0;
            long skipped = 0;

            for (;;)
            {
                const auto r = ogg_sync_pageseek (&sync, &page);

                if (r == 0)
                    break;

                if (r < 0)
                {
                    skipped -= r;
                    continue;
                }

                EXPECT_EQ ((size_t) ogg_page_pageno (&page), pages) << kindName (kind);
                ++pages;
            }

            EXPECT_EQ (skipped, 0) << kindName (kind) << ": libogg skipped bytes (a bad CRC or framing)";
            EXPECT_EQ (pages, file.pageStarts.size() + 1) << kindName (kind);
            ogg_sync_clear (&sync);
        }
    }

    TEST_F (KpxFormatTest, ReadersOnTwoThreadsGetTheirOwnSamples)
    {
        const auto file = encodeSmall (Kind::pcm);
        auto reader = openBytes (file.bytes);
        ASSERT_NE (reader, nullptr);

        std::atomic<int> wrong { 0 };

        const auto work = [&] (int seed) {
            std::mt19937 random ((unsigned) seed);

            for (int i = 0; i < 300; ++i)
            {
                const auto n = 1 + (int) (random() % 2000);
                const auto at = (juce::int64) (random() % (uint32_t) (reader->lengthInSamples - n));

                if (readInts (*reader, at, n) != slice (file.expected, at, n))
                    ++wrong;
            }
        };

        std::thread a (work, 1), b (work, 2);
        a.join();
        b.join();
        EXPECT_EQ (wrong.load(), 0);
    }
}
