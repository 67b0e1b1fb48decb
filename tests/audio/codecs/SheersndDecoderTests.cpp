#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/SheersndDecoder.h"
#include "peers/KpxFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>

namespace sheersndDecoderTests
{
    using namespace zorv;

    namespace
    {
        constexpr uint32_t resyncGain = 1u << 9;
        constexpr uint32_t resyncCoefficient = 1u << 10;
        constexpr uint32_t advanceSlot = 1u << 11;
        constexpr uint32_t headerBits = resyncGain | resyncCoefficient | advanceSlot;

        std::vector<uint8_t> blocks (int count, uint8_t flags, int bytes = 105, uint8_t codes = 0x5A, uint8_t gain = 0xF0)
        {
            std::vector<uint8_t> payload;

            for (int b = 0; b < count; ++b)
            {
                std::vector<uint8_t> block (105, codes);
                block[0] = flags;
                block[1] = 0x10;
                block[2] = gain;
                payload.insert (payload.end(), block.begin(), block.end());
            }

            payload.resize ((size_t) bytes);
            return payload;
        }

        // Every decoder draws from one process-wide noise generator: tests start it at 1.
        struct SheersndDecoderTest : public ::testing::Test
        {
            void SetUp() override
            {
                setSheersndNoiseState (1);
                prepareSheersndState (state, 48000);
            }

            SheersndState state;
        };
    }

    TEST_F (SheersndDecoderTest, SamplesPerPayloadFollowItsLengthAndTheFinalCodeFlag)
    {
        struct Case
        {
            const char* what;
            int blocks;
            uint8_t flags;
            int bytes;
            int samples;
        };

        const Case cases[] = {
            { "a whole block", 1, 0, 105, 204 },
            { "a whole block without its final code", 1, 2, 105, 203 },
            { "a block one byte short", 1, 0, 104, 202 },
            { "one byte short, without its final code", 1, 2, 104, 201 },
            { "two blocks: only the payload's end counts", 2, 2, 210, 407 },
            { "a lone header", 1, 0, 4, 2 },
            { "a lone header without its final code", 1, 2, 4, 1 },
            { "less than a header", 1, 0, 3, 0 },
            { "a header after a whole block", 2, 0, 109, 206 },
            { "a block and three bytes", 2, 0, 108, 204 },
        };

        for (const auto& c : cases)
        {
            SheersndState s;
            prepareSheersndState (s, 48000);
            const auto payload = blocks (c.blocks, c.flags, c.bytes);
            std::vector<int32_t> out ((size_t) maxSheersndSamples (c.bytes) + 1, 0x7777);

            EXPECT_EQ (decodeSheersndPayload (out.data(), payload.data(), c.bytes, s), c.samples) << c.what;
            EXPECT_EQ (out[(size_t) c.samples], 0x7777) << c.what << ": wrote past its samples";
        }
    }

    TEST_F (SheersndDecoderTest, UnpreparedStatesAreRefused)
    {
        const auto payload = blocks (1, 0);
        std::vector<int32_t> out (204, 0x7777);

        SheersndState zeroed;
        EXPECT_EQ (decodeSheersndPayload (out.data(), payload.data(), 105, zeroed), -1);

        auto noRate = state;
        noRate.sampleRate = 0;
        EXPECT_EQ (decodeSheersndPayload (out.data(), payload.data(), 105, noRate), -1);

        auto otherCodebook = state;
        otherCodebook.codebookLength = 4;
        EXPECT_EQ (decodeSheersndPayload (out.data(), payload.data(), 105, otherCodebook), 0);
        EXPECT_EQ (out[0], 0x7777);
    }

    TEST_F (SheersndDecoderTest, AGainByteWithinOneStepIsKeptAndFurtherOffReplacesTheGain)
    {
        // Bring the gain to a level its header byte can name (the byte holds log gains below 0).
        const auto payload = blocks (3, 0, 315, 0x00, 0xC0);
        std::vector<int32_t> out (700);
        decodeSheersndPayload (out.data(), payload.data(), (int) payload.size(), state);

        auto plain = state;
        beginSheersndSample (0, 0, plain);

        std::vector<int> kept;

        for (int v = 0; v < 256; ++v)
        {
            auto s = state;
            beginSheersndSample (resyncGain | ((uint32_t) v << 16), 0, s);

            if (s.gain == plain.gain && s.gainExponent == plain.gainExponent)
                kept.push_back (v);
        }

        ASSERT_EQ (kept.size(), 3u);
        EXPECT_EQ (kept[1], kept[0] + 1);
        EXPECT_EQ (kept[2], kept[0] + 2);

        // Two steps off, the gain follows the byte: eight steps down halve its level (1/8 octave
        // per step, smoothed by the decoder's factor just below one).
        auto lower = state, lowest = state;
        beginSheersndSample (resyncGain | ((uint32_t) (kept[0] - 1) << 16), 0, lower);
        beginSheersndSample (resyncGain | ((uint32_t) (kept[0] - 9) << 16), 0, lowest);
        EXPECT_NE (lower.gain, plain.gain);
        EXPECT_NEAR ((double) lower.gain / std::pow (2.0, lower.gainExponent) / ((double) lowest.gain / std::pow (2.0, lowest.gainExponent)),
                     2.0, 0.01);
    }

    TEST_F (SheersndDecoderTest, CoefficientResynchronisationCyclesThroughTheStages)
    {
        const auto header = [] (uint32_t coefficient) { return headerBits | (coefficient << 24) | (0xF0u << 16); };

        // Fourteen headers visit stages 1 to 13 and one idle block.
        for (int k = 1; k <= 28; ++k)
        {
            beginSheersndSample (header (0x10), 0, state);
            EXPECT_EQ (state.slot, k % 14) << k;
        }

        // 0x80 restarts the cycle: the next block's coefficient goes to stage 1.
        state.slot = 5;
        beginSheersndSample (header (0x80), 0, state);
        EXPECT_EQ (state.slot, 1);

        beginSheersndSample (header (0x40), 0, state);
        EXPECT_EQ (state.reflection[1], 0x40000000);
        EXPECT_EQ (state.slot, 2);

        // Within one unit of the stage's own coefficient the stage keeps it; two units off, the
        // byte replaces it.
        state.reflection[2] = 0x40123456;
        beginSheersndSample (header (0x41), 0, state);
        EXPECT_EQ (state.reflection[2], 0x40123456);

        state.slot = 2;
        beginSheersndSample (header (0x42), 0, state);
        EXPECT_EQ (state.reflection[2], 0x42000000);

        // Block flag bit 0 restarts the count before the header is read: no stage is written.
        state.slot = 7;
        state.reflection[7] = 0x12345678;
        beginSheersndSample (header (0x70), 1, state);
        EXPECT_EQ (state.slot, 1);
        EXPECT_EQ (state.reflection[7], 0x12345678);
    }

    TEST_F (SheersndDecoderTest, TheSharedNoiseGeneratorMakesDecodingRepeatableOnlyFromTheSameStart)
    {
        const auto payload = blocks (4, 0);
        const auto decode = [] {
            SheersndState s;
            prepareSheersndState (s, 48000);
            std::vector<int32_t> out (816);
            decodeSheersndPayload (out.data(), blocks (4, 0).data(), 420, s);
            return out;
        };

        setSheersndNoiseState (1);
        const auto first = decode();
        setSheersndNoiseState (1);
        EXPECT_EQ (decode(), first);
        EXPECT_NE (decode(), first);   // the generator ran on
    }

    TEST_F (SheersndDecoderTest, DecodersOnTwoThreadsNeverLoseAStepOfTheNoiseGenerator)
    {
        const auto payload = blocks (60, 0);
        const auto run = [&payload] {
            SheersndState s;
            prepareSheersndState (s, 48000);
            std::vector<int32_t> out (payload.size() * 2);
            decodeSheersndPayload (out.data(), payload.data(), (int) payload.size(), s);
        };

        setSheersndNoiseState (1);
        run();
        run();
        const auto sequential = getSheersndNoiseState();

        for (int attempt = 0; attempt < 5; ++attempt)
        {
            setSheersndNoiseState (1);
            std::thread a (run), b (run);
            a.join();
            b.join();
            ASSERT_EQ (getSheersndNoiseState(), sequential);
        }
    }

    TEST_F (SheersndDecoderTest, EncodedSignalDecodesToTheEncodersReconstructionWithinItsSnrBound)
    {
        const auto source = peers::kpx::makeSignal (204 * 240, 48000.0, 0.5, 3);

        setSheersndNoiseState (1);
        peers::kpx::SheersndEncoder encoder (48000);
        std::vector<int32_t> reconstruction;
        std::vector<uint8_t> payload;

        for (size_t b = 0; b < source.size() / 204; ++b)
        {
            const auto block = encoder.encodeBlock (source.data() + b * 204, false, reconstruction);
            payload.insert (payload.end(), block.begin(), block.end());
        }

        setSheersndNoiseState (1);
        std::vector<int32_t> decoded ((size_t) maxSheersndSamples ((int) payload.size()));
        ASSERT_EQ (decodeSheersndPayload (decoded.data(), payload.data(), (int) payload.size(), state), (int) source.size());
        decoded.resize (source.size());
        EXPECT_EQ (decoded, reconstruction);

        // Measured 42.3 dB for this signal; the bound leaves room for another encoder's choices
        // but not for a lattice that does not adapt (21.0 dB, encoded for such a decoder).
        EXPECT_GT (peers::kpx::snrDb (source, decoded), 35.0);

        setSheersndNoiseState (1);
        peers::kpx::SheersndEncoder withoutLattice (48000);
        withoutLattice.predictorOff = true;
        std::vector<int32_t> plain;

        for (size_t b = 0; b < source.size() / 204; ++b)
            withoutLattice.encodeBlock (source.data() + b * 204, false, plain);

        EXPECT_LT (peers::kpx::snrDb (source, plain), 35.0);
    }

    TEST (SheersndDecoder, FastPathGivesTheReferenceSamplesAndStateForEveryInput)
    {
        if (! hasSheersndFastPath())
        {
            GTEST_SKIP() << "this processor has no vector path: decodeSheersndPayload is the reference";
        }

        using Bytes = std::vector<uint8_t>;

        const auto encoded = [] (double peak) {
            setSheersndNoiseState (1);
            const auto source = peers::kpx::makeSignal (204 * 60, 48000.0, peak, 8);
            peers::kpx::SheersndEncoder encoder (48000);
            std::vector<int32_t> reconstruction;
            Bytes payload;

            for (size_t b = 0; b < source.size() / 204; ++b)
            {
                const auto block = encoder.encodeBlock (source.data() + b * 204, b % 7 == 6, reconstruction, b % 13 == 0);
                payload.insert (payload.end(), block.begin(), block.end());
            }

            return payload;
        };

        const auto randomBytes = [] (int count, int seed) {
            juce::Random random (seed);
            Bytes bytes ((size_t) count);

            for (auto& b : bytes)
                b = (uint8_t) random.nextInt (256);

            return bytes;
        };

        const auto prepared = [] {
            SheersndState s;
            std::memset (static_cast<void*> (&s), 0, sizeof (s));
            prepareSheersndState (s, 48000);
            return s;
        };

        // A state no decoder reaches: extreme stage values, and exponents the lanes do not take
        // (decoded the plain way, to the same bits).
        auto extreme = prepared();

        for (int i = 1; i <= SheersndState::numStages; ++i)
        {
            extreme.reflection[i] = i % 2 == 0 ? q31::minValue : q31::maxValue;
            extreme.delayedBackward[i] = q31::minValue;
            extreme.stageContribution[i] = i % 3 == 0 ? q31::minValue : 0x40000000;
            extreme.energy[i] = i % 4 == 0 ? 0 : q31::maxValue;
        }

        auto outOfRangeExponents = extreme;
        outOfRangeExponents.stageExponent[5] = 40;

        // Energies stay non-negative from a prepared state, and the lanes count on it.
        auto negativeEnergy = prepared();
        negativeEnergy.energy[3] = -0x10000;

        struct Case
        {
            const char* what;
            Bytes payload;
            SheersndState start;
            int bytesPerPayload;
        };

        const Case cases[] = {
            { "an encoded signal", encoded (0.5), prepared(), 315 },
            { "a full-scale signal", encoded (1.0), prepared(), 315 },
            { "random blocks", randomBytes (105 * 80, 1), prepared(), 420 },
            { "random payloads cut anywhere", randomBytes (105 * 40, 2), prepared(), 97 },
            { "random blocks from extreme stage values", randomBytes (105 * 20, 3), extreme, 210 },
            { "exponents out of the decoder's range", randomBytes (105 * 10, 4), outOfRangeExponents, 105 },
            { "an energy below zero", encoded (0.5), negativeEnergy, 315 },
        };

        for (const auto& c : cases)
        {
            auto reference = c.start;
            auto fast = c.start;
            int saturated = 0;

            for (size_t at = 0; at < c.payload.size(); at += (size_t) c.bytesPerPayload)
            {
                const auto bytes = (int) std::min ((size_t) c.bytesPerPayload, c.payload.size() - at);
                std::vector<int32_t> expected ((size_t) maxSheersndSamples (bytes)), got (expected.size());

                setSheersndNoiseState ((uint32_t) at + 1);
                const auto n = decodeSheersndPayloadReference (expected.data(), c.payload.data() + at, bytes, reference);
                setSheersndNoiseState ((uint32_t) at + 1);
                ASSERT_EQ (decodeSheersndPayload (got.data(), c.payload.data() + at, bytes, fast), n) << c.what;

                ASSERT_EQ (got, expected) << c.what << ", payload at byte " << at;
                ASSERT_EQ (std::memcmp (&fast, &reference, sizeof (SheersndState)), 0) << c.what << ", state after byte " << at;

                saturated += (int) std::count_if (expected.begin(), expected.begin() + n, [] (int32_t v) {
                    return v == q31::maxValue || v == q31::minValue;
                });
            }

            if (juce::String (c.what).startsWith ("random"))
            {
                EXPECT_GT (saturated, 0) << c.what << " should drive the decoder to its limits";
            }
        }
    }

    TEST (SheersndDecoder, EveryVectorBuildGivesTheReferenceSamplesAndState)
    {
        // The lanes are built once per instruction set; the widest the processor has is what
        // decoding takes, so each narrower one is checked here by limiting the choice.
        const auto widest = getSheersndLanes();

        struct Restore
        {
            ~Restore() { limitSheersndLanes (SheersndLanes::avx512); }
        } restore;

        std::vector<uint8_t> encoded;
        {
            setSheersndNoiseState (1);
            const auto source = peers::kpx::makeSignal (204 * 40, 48000.0, 0.9, 4);
            peers::kpx::SheersndEncoder encoder (48000);
            std::vector<int32_t> reconstruction;

            for (size_t b = 0; b < source.size() / 204; ++b)
            {
                const auto block = encoder.encodeBlock (source.data() + b * 204, b % 5 == 4, reconstruction, b % 11 == 0);
                encoded.insert (encoded.end(), block.begin(), block.end());
            }
        }

        std::vector<uint8_t> random (105 * 40);
        juce::Random randomBytes (17);

        for (auto& b : random)
            b = (uint8_t) randomBytes.nextInt (256);

        struct Case
        {
            const char* what;
            const std::vector<uint8_t>& payload;
            int bytesPerPayload;
        };

        const Case cases[] = { { "an encoded signal", encoded, 315 }, { "random blocks", random, 210 }, { "random payloads cut anywhere", random, 53 } };

        for (auto lanes : { SheersndLanes::none, SheersndLanes::avx2, SheersndLanes::avx512 })
        {
            if (lanes > widest)
                continue;

            limitSheersndLanes (lanes);
            ASSERT_EQ (getSheersndLanes(), lanes);

            for (const auto& c : cases)
            {
                SheersndState reference, fast;
                prepareSheersndState (reference, 48000);
                prepareSheersndState (fast, 48000);

                for (size_t at = 0; at < c.payload.size(); at += (size_t) c.bytesPerPayload)
                {
                    const auto bytes = (int) std::min ((size_t) c.bytesPerPayload, c.payload.size() - at);
                    std::vector<int32_t> expected ((size_t) maxSheersndSamples (bytes)), got (expected.size());

                    setSheersndNoiseState ((uint32_t) at + 7);
                    const auto n = decodeSheersndPayloadReference (expected.data(), c.payload.data() + at, bytes, reference);
                    setSheersndNoiseState ((uint32_t) at + 7);
                    ASSERT_EQ (decodeSheersndPayload (got.data(), c.payload.data() + at, bytes, fast), n) << c.what;

                    ASSERT_EQ (got, expected) << c.what << " on lanes " << (int) lanes << ", payload at byte " << at;
                    ASSERT_EQ (std::memcmp (&fast, &reference, sizeof (SheersndState)), 0) << c.what << " on lanes " << (int) lanes;
                    ASSERT_EQ (getSheersndNoiseState(), [&] {
                        // Both took one step of the shared generator per sample.
                        auto x = (uint32_t) at + 7;

                        for (int i = 0; i < n; ++i)
                            x = (x >> 1) ^ ((x & 1) != 0 ? 0xEDB88320u : 0u);

                        return x;
                    }()) << c.what;
                }
            }
        }
    }

    TEST (SheersndDecoder, FixedStreamsDecodeToTheBitsTheyAlwaysHave)
    {
        // Digests of whole decodes recorded from this decoder: they show a change that the
        // reference and the vector paths would share (in the arithmetic both use, say), which
        // comparing the two cannot.
        const auto digestOf = [] (const std::vector<uint8_t>& payload, int bytesPerPayload) {
            SheersndState state;
            prepareSheersndState (state, 48000);
            setSheersndNoiseState (1);
            uint64_t digest = 14695981039346656037u;

            for (size_t at = 0; at < payload.size(); at += (size_t) bytesPerPayload)
            {
                const auto bytes = (int) std::min ((size_t) bytesPerPayload, payload.size() - at);
                std::vector<int32_t> samples ((size_t) maxSheersndSamples (bytes));
                const auto n = decodeSheersndPayload (samples.data(), payload.data() + at, bytes, state);

                for (int i = 0; i < n; ++i)
                    digest = (digest ^ (uint32_t) samples[(size_t) i]) * 1099511628211u;
            }

            return digest;
        };

        std::vector<uint8_t> encoded;
        {
            setSheersndNoiseState (1);
            const auto source = peers::kpx::makeSignal (204 * 120, 48000.0, 0.7, 12);
            peers::kpx::SheersndEncoder encoder (48000);
            std::vector<int32_t> reconstruction;

            for (size_t b = 0; b < source.size() / 204; ++b)
            {
                const auto block = encoder.encodeBlock (source.data() + b * 204, b % 9 == 8, reconstruction, b % 3 == 0);
                encoded.insert (encoded.end(), block.begin(), block.end());
            }
        }

        std::vector<uint8_t> random (105 * 60);
        juce::Random randomBytes (23);

        for (auto& b : random)
            b = (uint8_t) randomBytes.nextInt (256);

        const auto widest = getSheersndLanes();

        struct Restore
        {
            ~Restore() { limitSheersndLanes (SheersndLanes::avx512); }
        } restore;

        for (auto lanes : { SheersndLanes::none, SheersndLanes::avx2, SheersndLanes::avx512 })
        {
            if (lanes > widest)
                continue;

            limitSheersndLanes (lanes);
            EXPECT_EQ (digestOf (encoded, 315), 0x298d9fee29fbe4d7u) << "an encoded signal on lanes " << (int) lanes;
            EXPECT_EQ (digestOf (random, 97), 0xf27ffc8936437a9du) << "random payloads on lanes " << (int) lanes;
        }
    }
}
