#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/Q31Vector.h"
#include "audio/codecs/ZorvcTables.h"
#include "audio/codecs/ZorvcTransforms.h"
#include "audio/formats/OggPages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace kpxArithmeticTests
{
    using namespace zorv::q31;

    namespace zt = zorv::zorvc;

    namespace
    {
        constexpr int32_t MIN = minValue;
        constexpr int32_t MAX = maxValue;

        struct BinaryCase
        {
            const char* what;
            int32_t a, b, expected;
        };

        int64_t roundedRule (double v)
        {
            return std::llround (std::clamp (v, (double) MIN, (double) MAX));
        }
    }

    TEST (KpxArithmetic, SaturatingPrimitivesAtTheirEdges)
    {
        const BinaryCase adds[] = {
            { "MAX + 1 saturates", MAX, 1, MAX },
            { "MIN + -1 saturates", MIN, -1, MIN },
            { "MIN + MAX", MIN, MAX, -1 },
            { "ordinary", 1000, -3000, -2000 },
        };

        for (const auto& c : adds)
            EXPECT_EQ (satAdd (c.a, c.b), c.expected) << c.what;

        EXPECT_EQ (negate (MIN), MAX);
        EXPECT_EQ (negate (MAX), -MAX);
        EXPECT_EQ (negate (-5), 5);
        EXPECT_EQ (magnitude (MIN), MAX);

        const BinaryCase products[] = {
            // multR: the product's bit 30 rounds; MIN·MIN is the one product that would not fit.
            { "multR MIN·MIN", MIN, MIN, MAX },
            { "multR MIN·(MIN+1)", MIN, MIN + 1, MAX },
            { "multR 0.5·0.5", 0x40000000, 0x40000000, 0x20000000 },
            { "multR bit 30 set rounds up", 3, 0x40000000, 2 },   // 1.5 -> 2
            { "multR below one half truncates", 1, 0x3FFFFFFF, 0 },
            { "multR one half rounds up", 1, 0x40000000, 1 },         // 0.5 -> 1
            { "multR negative half rounds up", -1, 0x40000000, 0 },   // -0.5 -> -1 + 1
            { "multR MAX·MAX", MAX, MAX, MAX - 1 },
        };

        for (const auto& c : products)
            EXPECT_EQ (multR (c.a, c.b), c.expected) << c.what;

        const BinaryCase truncated[] = {
            { "multT MIN·MIN", MIN, MIN, MAX },
            { "multT toward minus infinity", -1, 1, -1 },
            { "multT positive truncates", 1, 1, 0 },
            { "multT -0.5·1.0", -0x40000000, MAX, -0x40000000 },
            { "multT MIN·MAX", MIN, MAX, -MAX },
        };

        for (const auto& c : truncated)
            EXPECT_EQ (multT (c.a, c.b), c.expected) << c.what;
    }

    TEST (KpxArithmetic, ShiftsNormsAndHalvesAtTheirLimits)
    {
        struct ShiftCase
        {
            int32_t x;
            int n;
            int32_t expected;
        };

        const ShiftCase shifts[] = {
            { 1, 30, 0x40000000 },
            { 1, 31, MAX },
            { 1, 32, MAX },
            { 1, 100, MAX },
            { -1, 31, MIN },
            { -1, 40, MIN },
            { 0, 40, 0 },
            { MIN, -31, -1 },
            { MIN, -32, -1 },
            { MAX, -32, 0 },
            { MAX, -100, 0 },
            { -8, -2, -2 },
            { -7, -1, -4 },
        };

        for (const auto& c : shifts)
            EXPECT_EQ (satShift (c.x, c.n), c.expected) << c.x << " by " << c.n;

        struct NormCase
        {
            int32_t x;
            int expected;
        };

        const NormCase norms[] = {
            { 0, 31 },
            { -1, 31 },
            { MIN, 0 },
            { MAX, 0 },
            { 1, 30 },
            { 0x40000000, 0 },
            { 0x3FFFFFFF, 1 },
            { -0x40000000, 0 },
            { -2, 29 },
            { -0x3FFFFFFF, 1 },
        };

        for (const auto& c : norms)
            EXPECT_EQ (norm (c.x), c.expected) << c.x;

        EXPECT_EQ (halfSum (MAX, 1), 0x3FFFFFFF);
        EXPECT_EQ (halfSum (MIN, -1), -0x40000000);
        EXPECT_EQ (halfSum (MIN, 0), -0x40000000);
        EXPECT_EQ (halfSum (MAX, 0), 0x3FFFFFFF);
        EXPECT_EQ (halfSum (-3, 0), -2);
        EXPECT_EQ (halfSat ((int64_t) MAX - MIN), 0x3FFFFFFF);
        EXPECT_EQ (halfSat ((int64_t) MIN - MAX), -0x40000000);
    }

    TEST (KpxArithmetic, FractionalDivision)
    {
        EXPECT_EQ (divQ31 (1, 2), 0x40000000);
        EXPECT_EQ (divQ31 (1, 3), 0x2AA80000);
        EXPECT_EQ (divQ31 (5, 5), MAX);
        EXPECT_EQ (divQ31 (-5, 5), MIN);
        EXPECT_EQ (divQ31 (MIN, MAX), MIN);
        EXPECT_EQ (divQ31 (7, 0), 0);
        EXPECT_EQ (divQ31 (3, -4), MAX);   // |a| >= b for any negative b

        // Two Newton steps from a linear first guess are good to about 2^-12 of full scale.
        std::mt19937 random (3);

        for (int i = 0; i < 2000; ++i)
        {
            const auto b = (int32_t) (random() % (uint32_t) MAX) + 1;
            const auto a = (int32_t) ((int64_t) (random() % (uint32_t) b) * ((random() & 1) != 0 ? -1 : 1));
            const auto exact = (double) a / b * 2147483648.0;
            EXPECT_NEAR ((double) divQ31 (a, b), exact, 2147483648.0 / 4096.0) << a << " / " << b;
        }
    }

    TEST (KpxArithmetic, LogAndPowerFollowTheirCurves)
    {
        EXPECT_EQ (log2Q24 (0x40000000), 0);
        EXPECT_EQ (pow2Q24 (0), 0x40000000);
        EXPECT_EQ (pow2Q24 (-40 << 24), 0);    // far below: shifted out
        EXPECT_EQ (pow2Q24 (30 << 24), MAX);   // far above: saturated

        for (int32_t a = 1; a > 0 && a < MAX / 3; a = a * 3 + 7)
            EXPECT_NEAR (log2Q24 (a) / 16777216.0, std::log2 (a / 1073741824.0), 5.0e-4) << a;

        for (int e = -20 * 256; e <= 0; e += 97)
        {
            const auto q = (int32_t) (e * 65536);
            EXPECT_NEAR (pow2Q24 (q) / 1073741824.0, std::exp2 (q / 16777216.0), 3.0e-4 * std::exp2 (q / 16777216.0) + 3.0e-9) << e;
        }
    }

    TEST (KpxArithmetic, OggCrcFromItsParameters)
    {
        const char* text = "123456789";
        EXPECT_EQ (zorv::oggCrc32 (reinterpret_cast<const uint8_t*> (text), 9), 0x89A1897Fu);

        // Continuing a running value is the same as one pass.
        const auto first = zorv::oggCrc32 (reinterpret_cast<const uint8_t*> (text), 4);
        EXPECT_EQ (zorv::oggCrc32 (reinterpret_cast<const uint8_t*> (text) + 4, 5, first), 0x89A1897Fu);
    }

    //==============================================================================
    TEST (ZorvcTables, StoredTablesFollowTheirRules)
    {
        EXPECT_EQ (zt::log2Entries[0], MIN + 1);

        for (int k = 1; k < zt::log2EntryCount; ++k)
            ASSERT_EQ (zt::log2Entries[k], roundedRule (std::log2 (0.5 + k / 1024.0) * 2147483648.0)) << k;

        for (int k = 0; k < zt::invSqrtEntryCount; ++k)
            ASSERT_EQ (zt::invSqrtEntries[k], roundedRule (std::sqrt (128.0 / (128 + k)) * 2147483648.0)) << k;

        for (int k = 0; k < zt::divEntryCount; ++k)
            ASSERT_EQ (zt::divEntries[k], roundedRule (512.0 / (512 + k) * 2147483648.0)) << k;

        // Gain table: close to 2^31·10^(-5(127-k)/127), rising, ending at MAX.
        for (int k = 0; k < zt::gainTableSize; ++k)
        {
            const auto rule = 2147483648.0 * std::pow (10.0, -5.0 * (127 - k) / 127.0);
            EXPECT_NEAR (zt::gainTable[k], rule, rule * 2.0e-3) << k;

            if (k > 0)
            {
                EXPECT_GT (zt::gainTable[k], zt::gainTable[k - 1]);
            }
        }

        EXPECT_EQ (zt::gainTable[127], MAX);
    }

    TEST (ZorvcTables, SineTableRowsAndAccuracy)
    {
        struct Row
        {
            int h;
            uint32_t value;
        };

        const Row given[] = {
            { 0, 0 },
            { 1, 0x011DF37C },
            { 2, 0x023BE164 },
            { 3, 0x0359C42C },
            { 90, 0x5A827980 },
            { 179, 0x7FFEC080 },
            { 180, 0x7FFFFFFF },
            { 181, 0x7FFEC080 },
            { 360, 0xFFFFFF44 },
            { 540, 0x80000001 },
            { 719, 0xFEE20E66 },
            { 720, 0x00000177 },
            { 899, 0x7FFEC080 },
        };

        for (const auto& row : given)
            EXPECT_EQ ((uint32_t) zt::phaseSine[row.h], row.value) << row.h;

        for (int h = 0; h < zt::phaseSineSize; ++h)
        {
            const auto v = zt::phaseSine[h];
            const auto exact = std::sin (2.0 * M_PI * h / 720.0) * 2147483648.0;
            ASSERT_LE (std::abs (v - exact), 1024.0) << h;

            // At most 24 significant bits, a float's mantissa, except where ±1 was clamped.
            if (v == MAX || v == -MAX)
                continue;

            const auto m = (uint32_t) std::abs ((int64_t) v);
            const int width = m == 0 ? 0 : 32 - __builtin_clz (m);
            const int trailing = m == 0 ? 0 : __builtin_ctz (m);
            ASSERT_LE (width - trailing, 24) << h;
        }

        // The analysis taper is made the same way: its given ends and its symmetry to π/2.
        EXPECT_EQ ((uint32_t) zt::taper[0], 0x0647D980u);
        EXPECT_EQ ((uint32_t) zt::taper[14], 0x7E9D5600u);

        for (int k = 0; k < zt::taperLength; ++k)
            EXPECT_NEAR (zt::taper[k], std::sin ((2 * k + 1) * M_PI / 64.0) * 2147483648.0, 1024.0) << k;
    }

    TEST (ZorvcTables, TableFunctionsAgreeWithTheirCurves)
    {
        EXPECT_EQ (zt::log2Table (0, 6), MIN + 1);
        EXPECT_EQ (zt::log2Table (-5, 6), MIN + 1);
        EXPECT_EQ (zt::invSqrtTable (0, 10), MAX);
        EXPECT_EQ (zt::invSqrtTable (-1, 10), MAX);

        for (int32_t a = 5; a > 0 && a < MAX / 2; a = a * 2 + 3)
        {
            // log2 of a / 2^31 in Q25 (s = 6) and in Q26 (s = 5).
            const auto exact = std::log2 (a / 2147483648.0);
            EXPECT_NEAR (zt::log2Table (a, 6) / 33554432.0, exact, 4.0e-3) << a;
            EXPECT_NEAR (zt::log2Table (a, 5) / 67108864.0, exact, 4.0e-3) << a;
        }

        for (int32_t a = 1 << 20; a > 0 && a < MAX / 2; a = a + a / 3)
        {
            // 1 / sqrt (a) with s = 22 lands in Q(31 - 22 + 15.5): compare ratios of neighbours.
            const auto r = (double) zt::invSqrtTable (a, 22) / (double) zt::invSqrtTable (a * 2, 22);
            EXPECT_NEAR (r, std::sqrt (2.0), 2.0e-2) << a;
        }

        for (int32_t b : { 3, 1000, 77777, 0x3FFFFFFF, -12345, MAX })
        {
            const auto a = b / 7;
            EXPECT_NEAR ((double) zt::divTable (a, b) / 2147483648.0, (double) a / b, 4.0e-3) << a << " / " << b;
        }
    }

    //==============================================================================
    namespace
    {
        std::vector<std::complex<double>> realDft (const int32_t* x)
        {
            std::vector<std::complex<double>> out (65);

            for (int k = 0; k <= 64; ++k)
                for (int n = 0; n < 128; ++n)
                    out[(size_t) k] += (double) x[n] * std::polar (1.0, -2.0 * M_PI * k * n / 128.0);

            return out;
        }

        std::vector<int32_t> randomFrame (std::mt19937& random, int32_t peak)
        {
            std::vector<int32_t> x (128);

            for (auto& v : x)
                v = (int32_t) ((int64_t) (random() % (2 * (uint64_t) peak + 1)) - peak);

            return x;
        }
    }

    TEST (ZorvcTransforms, ForwardTransformMatchesADoubleDft)
    {
        std::mt19937 random (11);

        // Full scale input: the transform halves at every stage and never saturates. Its result is
        // the DFT divided by 128, good to a few hundred units of 2^31.
        for (int trial = 0; trial < 20; ++trial)
        {
            const auto x = randomFrame (random, trial % 2 == 0 ? MAX : 1 << 20);
            zt::Complex bins[64];
            zt::fft64 (x.data(), bins);
            const auto dft = realDft (x.data());

            EXPECT_NEAR (bins[0].re, dft[0].real() / 128.0, 256.0);
            EXPECT_NEAR (bins[0].im, dft[64].real() / 128.0, 256.0);

            for (int k = 1; k < 64; ++k)
            {
                EXPECT_NEAR (bins[k].re, dft[(size_t) k].real() / 128.0, 256.0) << trial << " bin " << k;
                EXPECT_NEAR (bins[k].im, dft[(size_t) k].imag() / 128.0, 256.0) << trial << " bin " << k;
            }
        }
    }

    TEST (ZorvcTransforms, TransformLanesGiveEachInputsBits)
    {
        if (! zt::hasTransformLanes())
        {
            GTEST_SKIP() << "this processor has no AVX2: the decoder transforms one input at a time";
        }

        std::mt19937 random (13);
        std::vector<std::vector<int32_t>> inputs;

        for (int i = 0; i < 40; ++i)
            inputs.push_back (randomFrame (random, i % 3 == 0 ? MAX : (i % 3 == 1 ? 1 << 24 : 1000)));

        // The limits everywhere, alternating, and as a ramp: sums that saturate in the last stage.
        for (const auto value : { MAX, MIN, -1 })
            inputs.push_back (std::vector<int32_t> (128, value));

        std::vector<int32_t> alternating (128), ramp (128), tapered (128, 0);

        for (int n = 0; n < 128; ++n)
        {
            alternating[(size_t) n] = n % 2 == 0 ? MAX : MIN;
            ramp[(size_t) n] = (int32_t) ((int64_t) MIN + (int64_t) n * 0x2000000);
            tapered[(size_t) n] = n < 48 ? (int32_t) (random() | 0x40000000u) : 0;
        }

        inputs.push_back (alternating);
        inputs.push_back (ramp);
        inputs.push_back (tapered);

        // Full-scale square waves: bins that reach the limits of the last stage's sums.
        for (int i = 0; i < 24; ++i)
        {
            const auto cycles = 11.2 + 1.55 * i, phase = 2.6 + 0.02 * i;
            std::vector<int32_t> square (128);

            for (int n = 0; n < 128; ++n)
                square[(size_t) n] = std::cos (2.0 * M_PI * cycles * n / 128.0 + phase) > 0.0 ? MAX : MIN;

            inputs.push_back (square);
        }

        while (inputs.size() % 8 != 0)
            inputs.push_back (std::vector<int32_t> (128, 0));

        for (size_t first = 0; first < inputs.size(); first += 8)
        {
            std::vector<int32_t> rows (128 * 8), re (64 * 8), im (64 * 8);

            for (int lane = 0; lane < 8; ++lane)
                for (int n = 0; n < 128; ++n)
                    rows[(size_t) (8 * n + lane)] = inputs[first + (size_t) lane][(size_t) n];

            zt::fft64Lanes (rows.data(), re.data(), im.data());

            for (int lane = 0; lane < 8; ++lane)
            {
                zt::Complex bins[64];
                zt::fft64 (inputs[first + (size_t) lane].data(), bins);

                for (int k = 0; k < 64; ++k)
                {
                    ASSERT_EQ (re[(size_t) (8 * k + lane)], bins[k].re) << "input " << first + (size_t) lane << " bin " << k;
                    ASSERT_EQ (im[(size_t) (8 * k + lane)], bins[k].im) << "input " << first + (size_t) lane << " bin " << k;
                }
            }
        }
    }

    TEST (ZorvcTransforms, InverseTransformMatchesADoubleInverseDft)
    {
        std::mt19937 random (12);

        for (int trial = 0; trial < 20; ++trial)
        {
            zt::Complex w[64];
            const int32_t peak = 1 << 22;   // small enough that no sum saturates

            for (auto& c : w)
                c = { (int32_t) (random() % (2 * peak)) - peak, (int32_t) (random() % (2 * peak)) - peak };

            int32_t x[128];
            zt::inverseRealTransform (w, x);

            // The spectrum of a real signal: bin 0 holds DC and Nyquist; the sum is taken over
            // every bin and its mirror without scaling, so each value is twice the usual inverse.
            for (int n = 0; n < 128; ++n)
            {
                double v = (double) w[0].re + (double) w[0].im * ((n % 2) == 0 ? 1.0 : -1.0);

                for (int k = 1; k < 64; ++k)
                    v += 2.0 * (std::complex<double> (w[k].re, w[k].im) * std::polar (1.0, 2.0 * M_PI * k * n / 128.0)).real();

                ASSERT_NEAR (x[n], v, 4096.0) << trial << " sample " << n;
            }
        }
    }

    TEST (ZorvcTransforms, ForwardThenInverseGivesTheSignalBack)
    {
        std::mt19937 random (13);
        const auto x = randomFrame (random, 1 << 28);
        zt::Complex bins[64];
        zt::fft64 (x.data(), bins);

        int32_t back[128];
        zt::inverseRealTransform (bins, back);

        // Forward divides by 128, inverse sums without dividing: the signal comes back as it was.
        for (int n = 0; n < 128; ++n)
            EXPECT_NEAR (back[n], x[(size_t) n], 8192.0) << n;
    }

#if VELMARO_Q31_VECTOR
    namespace
    {
        namespace qx = zorv::q31x8;

        /** Every pair of a set of values (edges and random ones), eight lanes at a time. */
        struct LanePairs
        {
            LanePairs()
            {
                std::vector<int32_t> values { 0, 1, -1, 2, -2, MIN, MIN + 1, MAX, MAX - 1, 0x40000000, -0x40000000, 0x3FFFFFFF,
                                              -0x3FFFFFFF, 0x20000000, 0x7FFFFFC0, 0x7FFFFFBF, 0x00FFFFFF, 0x01000000,
                                              0x002C3AF1, 0x7FD3C50E, 0x0000FFFF, -0x7FFFFFC0 };
                std::mt19937 random (60);

                for (int i = 0; i < 90; ++i)
                {
                    const auto bits = (int32_t) random();
                    values.push_back (bits >> (random() % 31));   // every magnitude
                }

                for (auto a : values)
                    for (auto b : values)
                    {
                        first.push_back (a);
                        second.push_back (b);
                    }

                while (first.size() % 8 != 0)
                {
                    first.push_back (0);
                    second.push_back (1);
                }
            }

            std::vector<int32_t> first, second;
        };

        enum class Op
        {
            satAdd,
            satSub,
            negate,
            magnitude,
            multR,
            multT,
            norm,
            divQ31,
            satShift,
            satShiftLeft
        };

        VELMARO_AVX2 qx::V apply (Op op, qx::V a, qx::V b)
        {
            switch (op)
            {
                case Op::satAdd: return qx::satAdd (a, b);
                case Op::satSub: return qx::satSub (a, b);
                case Op::negate: return qx::negate (a);
                case Op::magnitude: return qx::magnitude (a);
                case Op::multR: return qx::multR (a, b);
                case Op::multT: return qx::multT (a, b);
                case Op::norm: return qx::norm (a);
                case Op::divQ31: return qx::divQ31 (a, b);
                case Op::satShift: return qx::satShift (a, b);
                case Op::satShiftLeft: return qx::satShiftLeft (a, b);
            }

            return a;
        }

        /** The operation over eight lanes at a time, compiled for the processor it needs. */
        VELMARO_AVX2 std::vector<int32_t> lanewise (const std::vector<int32_t>& a, const std::vector<int32_t>& b, Op op)
        {
            std::vector<int32_t> out (a.size());

            for (size_t i = 0; i < a.size(); i += 8)
                qx::store (out.data() + i, apply (op, qx::load (a.data() + i), qx::load (b.data() + i)));

            return out;
        }

        template <typename ScalarOp>
        void expectLanes (const char* what, const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                          const std::vector<int32_t>& lanes, ScalarOp scalar)
        {
            int reported = 0;

            for (size_t i = 0; i < a.size() && reported < 5; ++i)
            {
                const auto expected = scalar (a[i], b[i]);

                if (lanes[i] != expected)
                {
                    ADD_FAILURE() << what << " (" << a[i] << ", " << b[i] << "): lanes give " << lanes[i] << ", the scalar rule " << expected;
                    ++reported;
                }
            }
        }
    }

    TEST (KpxArithmetic, VectorLanesGiveTheScalarBitsForEveryPairOfEdgesAndRandomValues)
    {
        if (! qx::isAvailable())
        {
            GTEST_SKIP() << "this processor has no AVX2: the decoders use their plain paths";
        }

        const LanePairs pairs;
        const auto& a = pairs.first;
        const auto& b = pairs.second;

        expectLanes ("satAdd", a, b, lanewise (a, b, Op::satAdd), [] (int32_t x, int32_t y) { return satAdd (x, y); });
        expectLanes ("satSub", a, b, lanewise (a, b, Op::satSub), [] (int32_t x, int32_t y) { return clamp ((int64_t) x - y); });
        expectLanes ("negate", a, b, lanewise (a, b, Op::negate), [] (int32_t x, int32_t) { return negate (x); });
        expectLanes ("magnitude", a, b, lanewise (a, b, Op::magnitude), [] (int32_t x, int32_t) { return magnitude (x); });
        expectLanes ("multR", a, b, lanewise (a, b, Op::multR), [] (int32_t x, int32_t y) { return multR (x, y); });
        expectLanes ("multT", a, b, lanewise (a, b, Op::multT), [] (int32_t x, int32_t y) { return multT (x, y); });
        expectLanes ("norm", a, b, lanewise (a, b, Op::norm), [] (int32_t x, int32_t) { return norm (x); });
        expectLanes ("divQ31", a, b, lanewise (a, b, Op::divQ31), [] (int32_t x, int32_t y) { return divQ31 (x, y); });

        // Shifts: every count the decoders can ask for, and beyond.
        std::vector<int32_t> xs, counts;

        for (size_t i = 0; i < a.size(); i += 7)
            for (int n = -40; n <= 40; ++n)
            {
                xs.push_back (a[i]);
                counts.push_back (n);
            }

        while (xs.size() % 8 != 0)
        {
            xs.push_back (0);
            counts.push_back (0);
        }

        expectLanes ("satShift", xs, counts, lanewise (xs, counts, Op::satShift), [] (int32_t x, int32_t n) { return satShift (x, n); });

        std::vector<int32_t> leftXs, leftCounts;

        for (size_t i = 0; i < xs.size(); ++i)
            if (counts[i] >= 0 && counts[i] <= 32)
            {
                leftXs.push_back (xs[i]);
                leftCounts.push_back (counts[i]);
            }

        while (leftXs.size() % 8 != 0)
        {
            leftXs.push_back (0);
            leftCounts.push_back (0);
        }

        expectLanes ("satShiftLeft", leftXs, leftCounts, lanewise (leftXs, leftCounts, Op::satShiftLeft),
                     [] (int32_t x, int32_t n) { return satShift (x, n); });
    }
#endif
}
