// The Sheersnd lattice in vector lanes, included by SheersndDecoder.cpp once per instruction
// set it is built for, with VELMARO_LANES_TARGET naming that set: the same source compiled
// for each (see there). It uses the decoder's own helpers and constants.

/** The lattice's thirteen stages as sixteen vector lanes (three idle), loaded from a
    state once per payload and stored back at its end. A sample then runs every stage's
    update at once, as finishSheersndSample runs them one after another: the stages of
    one sample depend on each other only through the forward errors and the prediction,
    which stay serial here. */
class LatticeLanes
{
public:
    /** decodeSheersndPayload for a state the lanes can take. The whole payload runs in
        this one function, so that its per-sample steps inline into the loop. */
    VELMARO_LANES_TARGET static int decodePayload (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& s) noexcept
    {
        const auto samples = CodeWords::count (payload, payloadBytes);

        if (samples == 0)
            return 0;

        NoiseRun noise (samples);
        fillCoefficientTables (s);
        LatticeLanes lattice (s);
        lattice.prediction = q31x8::splat (s.prediction);

        CodeWords words (payload, payloadBytes);
        uint32_t codeWord;
        int blockFlags, written = 0;

        while (words.next (codeWord, blockFlags))
            out[written++] = lattice.decode (codeWord, blockFlags, noise.next());

        lattice.finish();
        return written;
    }

private:
    VELMARO_LANES_TARGET explicit LatticeLanes (SheersndState& s) noexcept : state (s)
    {
        loadStages (contribution, s.stageContribution);
        loadStages (delayed, s.delayedBackward);
        loadStages (reflection, s.reflection);
        loadStages (energy, s.energy);
        loadStages (exponent, s.stageExponent);
        loadStages (leak, s.leakTable);
        loadStages (weight, s.weightTable);

        for (int i = 0; i < SheersndState::numStages; ++i)
            contributionMagnitude += contribution[i] == q31::minValue ? ((int64_t) 1 << 31) : q31::magnitude (contribution[i]);

        takePrefixSums (q31x8::load (contribution), q31x8::load (contribution + 8));
    }

    VELMARO_LANES_TARGET int32_t decode (uint32_t codeWord, int blockFlags, int32_t noise) noexcept
    {
        auto& s = state;

        // A header may set the reflection coefficient of the slot it resynchronises.
        if ((codeWord & coefficientResyncBit) != 0)
        {
            storeStages (s.reflection, reflection);
            beginSample (codeWord, blockFlags, noise, s);
            loadStages (reflection, s.reflection);
        }
        else
        {
            beginSample (codeWord, blockFlags, noise, s);
        }

        // The prediction stays in the lanes from one sample to the next: the reconstructed
        // sample is formed there, and leaves them only for the output and the state.
        using namespace q31x8;
        const auto jLanes = satAdd (prediction, splat (excitationFollowingGain (codeWord, s)));
        const auto j = _mm256_cvtsi256_si32 (jLanes);

        // Forward errors: f[i] = f[i - 1] - contribution[i]. When |j| and the
        // contributions' magnitudes add up to at most MAX, no partial sum saturates
        // (and no contribution is MIN): f[i] is then j less a plain prefix sum, and the
        // stage's input f[i - 1] is j less the sum before it.
        V f[2], fPrev[2];

        if ((int64_t) q31::magnitude (j) + contributionMagnitude <= q31::maxValue)
        {
            for (int h = 0; h < 2; ++h)
            {
                f[h] = _mm256_sub_epi32 (jLanes, sumThrough[h]);
                fPrev[h] = _mm256_sub_epi32 (jLanes, sumBefore[h]);
            }
        }
        else
        {
            forward[0] = j;

            for (int i = 0; i < SheersndState::numStages; ++i)
                forward[i + 1] = q31::satAdd (forward[i], q31::negate (contribution[i]));

            for (int h = 0; h < 2; ++h)
            {
                f[h] = load (forward + 8 * h + 1);
                fPrev[h] = load (forward + 8 * h);
            }
        }

        // b[i] = lambda·q - fPrev·k: the negated product is never MIN, so the sum is the
        // limited difference.
        V b[2];

        for (int h = 0; h < 2; ++h)
            b[h] = satSub (multRNoMin (load (delayed + 8 * h), load (leak + 8 * h)), multR (fPrev[h], load (reflection + 8 * h)));

        const V bPrev[2] = { shiftUp (b[0], jLanes), shiftUp (b[1], laneOf<7> (b[0])) };

        const auto energyKeepLanes = splat (energyKeep);
        const auto stepLanes = splat (adaptationStep);
        V c[2];

        // Both halves in one pass: their updates are independent and interleave.
#pragma GCC unroll 2
        for (int h = 0; h < 2; ++h)
        {
            const int v = 8 * h;
            const auto m = load (exponent + v);
            const auto q = load (delayed + v);
            const auto k = load (reflection + v);
            const auto lambda = load (leak + v);

            // Energies never go negative (see lanesCanDecodeFrom): both terms here are
            // products of non-negative values.
            const auto sfPrev = satShiftLeft (fPrev[h], m);
            auto e = satAddNonNegative (newEnergy (sfPrev, satShiftLeft (q, m)), multRNoMin (load (energy + v), energyKeepLanes));

            // The division below and the normalisation after it share e's headroom.
            const auto headroomOfE = headroomOfEnergy (e);

            const auto g = satAdd (productOfProduct (satShiftLeft (f[h], m), satShiftLeft (multRNoMin (q, lambda), m), load (weight + v)),
                                   multR (sfPrev, satShiftLeft (b[h], m)));

            // |g| < e: divide g, then scale; otherwise scale g, then divide.
            const auto small = _mm256_cmpgt_epi32 (e, _mm256_min_epu32 (_mm256_abs_epi32 (g), splat (q31::maxValue)));
            const auto quotient = divQ31 (select (small, g, multRNoMin (g, stepLanes)), e, headroomOfE);
            const auto r = satAdd (k, select (small, multRNoMin (quotient, stepLanes), quotient));
            store (reflection + v, r);

            // The norm of a non-negative e is its headroom, 31 for 0 (whose headroom is larger).
            const auto norm = _mm256_min_epi32 (headroomOfE, splat (31));
            auto next = _mm256_add_epi32 (_mm256_srai_epi32 (norm, 1), _mm256_sub_epi32 (m, splat (5)));
            next = _mm256_max_epi32 (_mm256_min_epi32 (next, splat (17)), zero());
            store (energy + v, normaliseEnergy (e, _mm256_slli_epi32 (_mm256_sub_epi32 (next, m), 1)));
            store (exponent + v, next);

            c[h] = productOfProduct (r, bPrev[h], lambda);
            store (delayed + v, bPrev[h]);
        }

        // The idle lanes hold nothing: the sums below and the prefix sums of the next
        // sample take every lane.
        c[1] = _mm256_and_si256 (c[1], _mm256_setr_epi32 (-1, -1, -1, -1, -1, 0, 0, 0));
        store (contribution, c[0]);
        store (contribution + 8, c[1]);

        // The prediction is the contributions' sum, plain where their magnitudes allow.
        contributionMagnitude = sumOfMagnitudes (c[0], c[1]);

        if (contributionMagnitude <= q31::maxValue)
        {
            prediction = sumInEveryLane (_mm256_add_epi32 (c[0], c[1]));
        }
        else
        {
            int32_t sum = 0;

            for (int i = 0; i < SheersndState::numStages; ++i)
                sum = q31::satAdd (sum, contribution[i]);

            prediction = splat (sum);
        }

        takePrefixSums (c[0], c[1]);

        // Kept for the state that finish() leaves.
        forward[0] = j;
        backward[0] = j;
        store (forward + 1, f[0]);
        store (forward + 9, f[1]);
        store (backward + 1, b[0]);
        store (backward + 9, b[1]);

        return outputFor (j, s);
    }

    /** Stores the lanes back after a payload's last sample: the state is then as
        finishSheersndSample leaves it. */
    VELMARO_LANES_TARGET void finish() noexcept
    {
        auto& s = state;
        s.prediction = _mm256_cvtsi256_si32 (prediction);
        storeStages (s.stageContribution, contribution);
        storeStages (s.delayedBackward, delayed);
        storeStages (s.reflection, reflection);
        storeStages (s.energy, energy);
        storeStages (s.stageExponent, exponent);
        std::copy (forward, forward + SheersndState::numStages + 1, s.forward);
        std::copy (backward, backward + SheersndState::numStages + 1, s.backward);
        s.stageLeak = leak[SheersndState::numStages - 1];
        s.stageWeight = weight[SheersndState::numStages - 1];
    }

    static constexpr int lanes = 16;

    using V = q31x8::V;

    /** Each lane the sum of the lanes up to it (no lane may wrap): within each 128-bit
        half first, then the low half's total added to the high half. */
    VELMARO_LANES_TARGET static V prefixSum (V x) noexcept
    {
        x = _mm256_add_epi32 (x, _mm256_slli_si256 (x, 4));
        x = _mm256_add_epi32 (x, _mm256_slli_si256 (x, 8));
        return _mm256_add_epi32 (x, _mm256_shuffle_epi32 (_mm256_permute2x128_si256 (x, x, 0x08), 0xFF));
    }

    /** The plain sums of the contributions through each stage and before it, which the
        next sample's forward errors take from j. */
    VELMARO_LANES_TARGET void takePrefixSums (V lo, V hi) noexcept
    {
        sumThrough[0] = prefixSum (lo);
        sumThrough[1] = _mm256_add_epi32 (prefixSum (hi), laneOf<7> (sumThrough[0]));
        sumBefore[0] = _mm256_sub_epi32 (sumThrough[0], lo);
        sumBefore[1] = _mm256_sub_epi32 (sumThrough[1], hi);
    }

    /** multR (satAdd (multR (a, a), multR (b, b)), energyNew): the squares are formed and
        summed in the low halves of 64-bit lanes, without joining the lanes in between. A
        rounded square lies in [0, 2^31] there, 2^31 only for MIN·MIN (whose limited value
        is MAX): limiting one square and then the sum gives the limited sum. */
    VELMARO_LANES_TARGET static V newEnergy (V a, V b) noexcept
    {
        using namespace q31x8;
        const auto half = _mm256_set1_epi64x ((int64_t) 1 << 30);
        const auto limit = splat (q31::maxValue);
        V part[2];

        for (int odd = 0; odd < 2; ++odd)
        {
            const auto x = odd != 0 ? _mm256_srli_epi64 (a, 32) : a;
            const auto y = odd != 0 ? _mm256_srli_epi64 (b, 32) : b;
            const auto xx = _mm256_srli_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (x, x), half), 31);
            const auto yy = _mm256_min_epu32 (_mm256_srli_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (y, y), half), 31), limit);
            const auto sum = _mm256_min_epu32 (_mm256_add_epi32 (xx, yy), limit);
            part[odd] = _mm256_add_epi64 (_mm256_mul_epi32 (sum, splat (energyNew)), half);
        }

        return _mm256_blend_epi32 (_mm256_srli_epi64 (part[0], 31), _mm256_slli_epi64 (part[1], 1), 0xAA);
    }

    /** headroom (e) for a non-negative e (158 for 0): 30 less the exponent of e as a float,
        one more where rounding carried into that exponent (a shift that leaves e below 2^30
        shows it; from 2^30 on the shift is 0 or -1, and a shift by -1 gives 0). */
    VELMARO_LANES_TARGET static V headroomOfEnergy (V e) noexcept
    {
        const auto exponent = _mm256_srli_epi32 (_mm256_castps_si256 (_mm256_cvtepi32_ps (e)), 23);
        const auto shift = _mm256_sub_epi32 (q31x8::splat (127 + 30), exponent);
        return _mm256_sub_epi32 (shift, _mm256_cmpgt_epi32 (q31x8::splat (1 << 30), _mm256_sllv_epi32 (e, shift)));
    }

    /** multRNoMin (multR (a, b), c) with the inner product left in the low halves of 64-bit
        lanes for the outer one (no lane of c may be MIN); MIN·MIN becomes MAX there. */
    VELMARO_LANES_TARGET static V productOfProduct (V a, V b, V c) noexcept
    {
        using namespace q31x8;
        const auto half = _mm256_set1_epi64x ((int64_t) 1 << 30);
        V part[2];

        for (int odd = 0; odd < 2; ++odd)
        {
            const auto x = odd != 0 ? _mm256_srli_epi64 (a, 32) : a;
            const auto y = odd != 0 ? _mm256_srli_epi64 (b, 32) : b;
            const auto l = odd != 0 ? _mm256_srli_epi64 (c, 32) : c;
            const auto p = _mm256_srli_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (x, y), half), 31);
            part[odd] = _mm256_add_epi64 (_mm256_mul_epi32 (minToMax (p), l), half);
        }

        return _mm256_blend_epi32 (_mm256_srli_epi64 (part[0], 31), _mm256_slli_epi64 (part[1], 1), 0xAA);
    }

    /** satShift (e, n) for a non-negative e and the normalisation's count, whose left
        shifts never go past e's norm and so never saturate: a left shift by a negative
        count and a right shift by the negation of a positive one both give 0. */
    VELMARO_LANES_TARGET static V normaliseEnergy (V e, V n) noexcept
    {
        return _mm256_or_si256 (_mm256_sllv_epi32 (e, n), _mm256_srav_epi32 (e, _mm256_sub_epi32 (q31x8::zero(), n)));
    }

    /** The lanes moved up by one, lane 0 taken from the given vector's lane 0. */
    VELMARO_LANES_TARGET static V shiftUp (V x, V first) noexcept
    {
        return _mm256_blend_epi32 (_mm256_permutevar8x32_epi32 (x, _mm256_setr_epi32 (0, 0, 1, 2, 3, 4, 5, 6)), first, 0x01);
    }

    template <int lane>
    VELMARO_LANES_TARGET static V laneOf (V x) noexcept
    {
        return _mm256_permutevar8x32_epi32 (x, _mm256_set1_epi32 (lane));
    }

    VELMARO_LANES_TARGET static int64_t sumOfMagnitudes (V a, V b) noexcept
    {
        // |MIN| counts as 2^31, more than any sum that may be formed plainly.
        const auto ma = _mm256_abs_epi32 (a), mb = _mm256_abs_epi32 (b);
        auto wide = _mm256_add_epi64 (_mm256_cvtepu32_epi64 (_mm256_castsi256_si128 (ma)),
                                      _mm256_cvtepu32_epi64 (_mm256_extracti128_si256 (ma, 1)));
        wide = _mm256_add_epi64 (wide, _mm256_add_epi64 (_mm256_cvtepu32_epi64 (_mm256_castsi256_si128 (mb)),
                                                         _mm256_cvtepu32_epi64 (_mm256_extracti128_si256 (mb, 1))));
        const auto half = _mm_add_epi64 (_mm256_castsi256_si128 (wide), _mm256_extracti128_si256 (wide, 1));
        return _mm_cvtsi128_si64 (_mm_add_epi64 (half, _mm_unpackhi_epi64 (half, half)));
    }

    /** The sum of the lanes in every lane (no partial sum may wrap). */
    VELMARO_LANES_TARGET static V sumInEveryLane (V x) noexcept
    {
        x = _mm256_add_epi32 (x, _mm256_permute2x128_si256 (x, x, 0x01));
        x = _mm256_add_epi32 (x, _mm256_shuffle_epi32 (x, 0x4E));
        return _mm256_add_epi32 (x, _mm256_shuffle_epi32 (x, 0xB1));
    }

    static void loadStages (int32_t* lanesOut, const int32_t* stages) noexcept
    {
        std::copy (stages + 1, stages + 1 + SheersndState::numStages, lanesOut);
    }

    static void storeStages (int32_t* stages, const int32_t* lanesIn) noexcept
    {
        std::copy (lanesIn, lanesIn + SheersndState::numStages, stages + 1);
    }

    SheersndState& state;
    V prediction;                        // in every lane
    V sumThrough[2], sumBefore[2];       // of the contributions, see takePrefixSums
    int64_t contributionMagnitude = 0;   // of the contributions in the lanes

    alignas (32) int32_t contribution[lanes] {};
    alignas (32) int32_t delayed[lanes] {};
    alignas (32) int32_t reflection[lanes] {};
    alignas (32) int32_t energy[lanes] {};
    alignas (32) int32_t exponent[lanes] {};
    alignas (32) int32_t leak[lanes] {};
    alignas (32) int32_t weight[lanes] {};
    alignas (32) int32_t forward[lanes + 8] {};
    alignas (32) int32_t backward[lanes + 8] {};
};
