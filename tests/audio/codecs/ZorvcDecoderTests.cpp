#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/ZorvcDecoder.h"
#include "peers/KpxFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace zorvcDecoderTests
{
    using namespace zorv;

    namespace
    {
        using Bytes = std::vector<uint8_t>;

        /** Units with the given headers; every code nibble cycles so that the output moves. */
        Bytes units (const std::vector<uint8_t>& headers)
        {
            Bytes payload;

            for (size_t u = 0; u < headers.size(); ++u)
            {
                payload.push_back (headers[u]);

                for (int i = 0; i < 48; ++i)
                    payload.push_back ((uint8_t) (((u * 48 + (size_t) i) * 37 + 11) & 0xFF));
            }

            return payload;
        }

        struct Decoder
        {
            Decoder (int32_t rate = 48000)
            {
                std::memset (static_cast<void*> (&context), 0, sizeof (context));
                ZorvcConfig config;
                config.sampleRate = rate;
                result = initZorvcDecoder (&config, &context);
            }

            std::vector<int32_t> decode (const Bytes& payload)
            {
                std::vector<int32_t> out ((size_t) maxZorvcSamples ((int) payload.size()) + 1);
                const auto n = decodeZorvcPayload (out.data(), payload.data(), (int) payload.size(), &context);
                out.resize ((size_t) std::max (n, 0));
                return out;
            }

            ZorvcContext context;
            int result = 0;
        };

        bool isNeutral (const int32_t* coefficients)
        {
            if (coefficients[0] != 0x1FFFFFFF)
                return false;

            for (int k = 1; k < ZorvcParameters::order; ++k)
                if (coefficients[k] != 0)
                    return false;

            return true;
        }
    }

    TEST (ZorvcDecoder, ConfigurationsItRefusesAreReportedByTheirMessage)
    {
        struct Case
        {
            const char* what;
            int16_t version, variant;
            int32_t rate;
            uint8_t mode;
            const char* message;
        };

        const Case cases[] = {
            { "22050 Hz", 1, 0, 22050, 4, "error - wrong config!" },
            { "mode 5", 1, 0, 48000, 5, "error - wrong config!" },
            { "version 2 of a variant", 2, 1, 48000, 4, "error - unsupported codec version!" },
        };

        for (const auto& c : cases)
        {
            ZorvcContext context {};
            ZorvcConfig config { c.version, c.variant, c.rate, c.mode };
            ::testing::internal::CaptureStdout();
            EXPECT_EQ (initZorvcDecoder (&config, &context), -1) << c.what;
            EXPECT_EQ (::testing::internal::GetCapturedStdout(), juce::String (c.message).toStdString() + "\n") << c.what;
        }

        ZorvcContext context {};
        ::testing::internal::CaptureStdout();
        EXPECT_EQ (initZorvcDecoder (nullptr, &context), -1);
        EXPECT_EQ (::testing::internal::GetCapturedStdout(), "error - no config!\n");

        for (const int32_t rate : { 48000, 44100 })
        {
            Decoder accepted (rate);
            EXPECT_EQ (accepted.result, 0) << rate;
            EXPECT_EQ (accepted.context.gainIndex, 128);
            EXPECT_FALSE (accepted.context.started);
        }

        ZorvcConfig version2 { 2, 0, 48000, 3 };
        EXPECT_EQ (initZorvcDecoder (&version2, &context), 0);
        EXPECT_EQ (context.parameters.codeBits, 3);
    }

    TEST (ZorvcDecoder, PayloadsOfPartialUnitsFail)
    {
        Decoder d;
        const auto payload = units ({ 0x80, 0x80 });

        for (const int length : { 48, 50, 97, 0 })
        {
            std::vector<int32_t> out (200);
            ::testing::internal::CaptureStdout();
            EXPECT_EQ (decodeZorvcPayload (out.data(), payload.data(), length, &d.context), -1) << length;
            EXPECT_EQ (::testing::internal::GetCapturedStdout(), "error - unexpected nbytes!\n") << length;
        }

        std::vector<int32_t> out (96);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ (decodeZorvcPayload (out.data(), payload.data(), 49, nullptr), -1);
        EXPECT_EQ (::testing::internal::GetCapturedStdout(), "error - no context pointer!\n");
    }

    TEST (ZorvcDecoder, DecodingStartsAtThePeriodBoundaryTheStreamMarks)
    {
        {
            Decoder d;
            EXPECT_EQ (d.decode (units ({ 0x80 })).size(), 96u);
            EXPECT_TRUE (d.context.started);
        }

        // Start position 16: seventeen groups (272 samples) pass before the period's end, and
        // decoding begins with the eighteenth group from a freshly reset state.
        const auto payload = units ({ 0x81, 5, 5, 5 });
        Decoder d;
        const auto out = d.decode (payload);
        ASSERT_EQ (out.size(), 4u * 96u - 272u);

        Decoder manual;
        zorvcResetState (manual.context);
        manual.context.started = true;
        manual.context.gainIndex = 5;
        std::vector<int32_t> expected;

        for (int group = 17; group < 24; ++group)
        {
            beginZorvcGroup (manual.context);
            const auto* bytes = payload.data() + (group / 6) * 49 + 1 + (group % 6) * 8;

            for (int c = 0; c < 16; ++c)
                expected.push_back (decodeZorvcSample (manual.context, (bytes[c / 2] >> (4 * (c % 2))) & 0xF));
        }

        EXPECT_EQ (out, expected);

        // Without any start header nothing comes out, however long the payload.
        Decoder unmarked;
        EXPECT_TRUE (unmarked.decode (units ({ 3, 3, 3, 3, 3, 3 })).empty());
        EXPECT_FALSE (unmarked.context.started);
    }

    TEST (ZorvcDecoder, UnitHeadersAreReadOncePerPayloadBeforeItsGroups)
    {
        // The last start header sets the skip: here position 0, so decoding starts at once.
        Decoder d;
        EXPECT_EQ (d.decode (units ({ 0x81, 0x80 })).size(), 192u);

        // The payload's last gain index serves every resynchronisation in it.
        const auto decodeWith = [] (std::vector<uint8_t> headers) {
            Decoder dec;
            dec.decode (units ({ 0x80, 0x80, 0x80 }));   // 288 samples: the next group resyncs
            return dec.decode (units (headers));
        };

        const auto lastIs40 = decodeWith ({ 10, 10, 10, 10, 40 });
        EXPECT_EQ (lastIs40, decodeWith ({ 40, 40, 40, 40, 40 }));
        EXPECT_NE (lastIs40, decodeWith ({ 40, 40, 40, 40, 10 }));
    }

    TEST (ZorvcDecoder, AStreamWithoutGainIndexDerivesOneFromItsStep)
    {
        // Codes 7 and 8 are the smallest steps either way: the step stays at its minimum, from
        // which the first resynchronisation derives index 0 (whose step is that minimum).
        Bytes payload;

        for (int u = 0; u < 4; ++u)
        {
            payload.push_back (0x80);
            payload.insert (payload.end(), 48, 0x87);
        }

        Decoder d;
        d.decode (payload);
        EXPECT_EQ (d.context.gainIndex, 0);
        EXPECT_EQ (d.context.state.step, 0x53E3);
    }

    TEST (ZorvcDecoder, DigitalSilenceKeepsTheNeutralPredictor)
    {
        peers::kpx::ZorvcEncoder encoder (48000);
        const std::vector<int32_t> silence (96 * 30, 0);
        std::vector<int32_t> reconstruction;

        for (int p = 0; p < 6; ++p)
            encoder.encodePayload (silence.data() + p * 480, 5, p * 480, reconstruction);

        const auto& s = encoder.context.state;
        EXPECT_TRUE (isNeutral (s.coefficientSets[0]));
        EXPECT_TRUE (isNeutral (s.coefficientSets[1]));

        for (const auto y : reconstruction)
            ASSERT_LT (std::abs (y), 0x863);
    }

    TEST (ZorvcDecoder, EncodedSignalDecodesToTheEncodersReconstructionWithinItsSnrBound)
    {
        const auto source = peers::kpx::makeSignal (480 * 100, 48000.0, 0.5, 4);

        peers::kpx::ZorvcEncoder encoder (48000);
        std::vector<int32_t> reconstruction;
        Decoder d;
        std::vector<int32_t> decoded;

        for (int p = 0; p < 100; ++p)
        {
            const auto payload = encoder.encodePayload (source.data() + p * 480, 5, p * 480, reconstruction);
            const auto out = d.decode (payload);
            decoded.insert (decoded.end(), out.begin(), out.end());
        }

        EXPECT_EQ (decoded, reconstruction);

        // The predictor is computed from the decoded signal itself: the bound holds only while
        // its analysis is right. Measured 36.0 dB; encoded for a decoder without prediction the
        // same signal reaches 19.9 dB (and 19.0 dB with the coefficients a lag late).
        EXPECT_GT (peers::kpx::snrDb (source, decoded), 30.0);

        peers::kpx::ZorvcEncoder withoutPredictor (48000);
        withoutPredictor.predictorOff = true;
        std::vector<int32_t> plain;

        for (int p = 0; p < 100; ++p)
            withoutPredictor.encodePayload (source.data() + p * 480, 5, p * 480, plain);

        EXPECT_LT (peers::kpx::snrDb (source, plain), 30.0);
    }

    TEST (ZorvcDecoder, FastPathGivesTheReferenceSamplesAndStateForEveryInput)
    {
        if (! hasZorvcFastPath())
        {
            GTEST_SKIP() << "this processor has no vector path: decodeZorvcPayload is the reference";
        }

        const auto encodedPayloads = [] (double peak) {
            peers::kpx::Options options;
            return peers::kpx::encode (peers::kpx::Kind::zorvc, peers::kpx::makeSignal (480 * 3 * 24, 48000.0, peak, 9), options).payloads;
        };

        // Random codes under gain indexes from the loudest steps down: predictions and steps at
        // their limits. The first payload marks the stream's start three groups in.
        const auto randomPayloads = [] (int seed, bool loud) {
            juce::Random random (seed);
            std::vector<Bytes> payloads;

            for (int p = 0; p < 40; ++p)
            {
                Bytes payload;

                for (int u = 0; u < 3; ++u)
                {
                    payload.push_back (p == 0 && u == 0 ? (uint8_t) (0x80 | 15) : (uint8_t) (loud ? 127 - random.nextInt (8) : random.nextInt (128)));

                    for (int i = 0; i < 48; ++i)
                        payload.push_back ((uint8_t) random.nextInt (256));
                }

                payloads.push_back (payload);
            }

            return payloads;
        };

        // A started decoder whose coefficients and history are at their limits, so that the
        // prediction's partial sums saturate (and, with mixed signs, come back): only the plain
        // predictor's order gives its bits there.
        const auto extremes = [] (bool mixedSigns) {
            return [mixedSigns] (ZorvcContext& c) {
                auto& s = c.state;
                c.started = true;
                s.lastOutput = q31::maxValue;

                for (int k = 0; k < ZorvcParameters::order; ++k)
                {
                    const auto coefficient = mixedSigns && k % 5 == 4 ? q31::minValue : q31::maxValue;
                    s.working[k] = coefficient;
                    s.coefficientSets[0][k] = coefficient;
                    s.coefficientSets[1][k] = coefficient;
                }

                for (int k = 0; k < ZorvcState::ringLength; ++k)
                    s.ring[k] = mixedSigns && k % 3 == 0 ? -0x8000000 : 0x7FFFFFF;
            };
        };

        struct Case
        {
            const char* what;
            std::vector<Bytes> payloads;
            std::function<void (ZorvcContext&)> prepare;
        };

        const Case cases[] = {
            { "an encoded signal", encodedPayloads (0.5), {} },
            { "a full-scale signal", encodedPayloads (1.0), {} },
            { "random codes", randomPayloads (1, false), {} },
            { "random codes at the loudest gains", randomPayloads (2, true), {} },
            { "coefficients and history at their limits", randomPayloads (3, true), extremes (false) },
            { "coefficients and history at their limits, mixed signs", randomPayloads (4, true), extremes (true) },
        };

        for (const auto& c : cases)
        {
            Decoder reference, fast;
            int saturated = 0;

            if (c.prepare)
            {
                c.prepare (reference.context);
                c.prepare (fast.context);
            }

            for (size_t p = 0; p < c.payloads.size(); ++p)
            {
                const auto& payload = c.payloads[p];
                std::vector<int32_t> expected ((size_t) maxZorvcSamples ((int) payload.size())), got (expected.size());

                const auto n = decodeZorvcPayloadReference (expected.data(), payload.data(), (int) payload.size(), &reference.context);
                ASSERT_EQ (decodeZorvcPayload (got.data(), payload.data(), (int) payload.size(), &fast.context), n) << c.what;

                ASSERT_EQ (got, expected) << c.what << ", payload " << p;
                ASSERT_EQ (std::memcmp (&fast.context, &reference.context, sizeof (ZorvcContext)), 0) << c.what << ", state after payload " << p;

                saturated += (int) std::count_if (expected.begin(), expected.begin() + std::max (n, 0), [] (int32_t v) {
                    return v == INT32_MAX || v == INT32_MIN;
                });
            }

            if (juce::String (c.what).contains ("loudest") || juce::String (c.what).contains ("limits"))
            {
                EXPECT_GT (saturated, 0) << c.what << " should drive the decoder to its limits";
            }
        }
    }
}
