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
    explicit LatticeLanes (SheersndState& s) noexcept : state (s)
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
        // (and no contribution is MIN): f[i] is then j less a plain prefix sum.
        const auto cLo = load (contribution), cHi = load (contribution + 8);
        V fLo, fHi;

        if ((int64_t) q31::magnitude (j) + contributionMagnitude <= q31::maxValue)
        {
            const auto pLo = prefixSum (cLo);
            fLo = _mm256_sub_epi32 (jLanes, pLo);
            fHi = _mm256_sub_epi32 (jLanes, _mm256_add_epi32 (prefixSum (cHi), laneOf<7> (pLo)));
        }
        else
        {
            forward[0] = j;

            for (int i = 0; i < SheersndState::numStages; ++i)
                forward[i + 1] = q31::satAdd (forward[i], q31::negate (contribution[i]));

            fLo = load (forward + 1);
            fHi = load (forward + 9);
        }

        const V fPrev[2] = { shiftUp (fLo, jLanes), shiftUp (fHi, laneOf<7> (fLo)) };
        const V f[2] = { fLo, fHi };

        V b[2];

        for (int h = 0; h < 2; ++h)
            b[h] = satAdd (negate (multR (fPrev[h], load (reflection + 8 * h))),
                           multRNoMin (load (delayed + 8 * h), load (leak + 8 * h)));

        const V bPrev[2] = { shiftUp (b[0], jLanes), shiftUp (b[1], laneOf<7> (b[0])) };

        const auto energyNewLanes = splat (energyNew);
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

            const auto sfPrev = satShiftLeft (fPrev[h], m);
            const auto sq = satShiftLeft (q, m);
            auto e = satAdd (multRNoMin (satAddNonNegative (multR (sfPrev, sfPrev), multR (sq, sq)), energyNewLanes),
                             multRNoMin (load (energy + v), energyKeepLanes));

            // The division below and the normalisation after it share e's headroom.
            const auto headroomOfE = headroom (_mm256_abs_epi32 (e));

            const auto g = satAdd (multRNoMin (multR (satShiftLeft (f[h], m), satShiftLeft (multRNoMin (q, lambda), m)),
                                               load (weight + v)),
                                   multR (sfPrev, satShiftLeft (b[h], m)));

            // |g| < e: divide g, then scale; otherwise scale g, then divide.
            const auto small = _mm256_cmpgt_epi32 (e, magnitude (g));
            const auto quotient = divQ31 (select (small, g, multRNoMin (g, stepLanes)), e, headroomOfE);
            const auto r = satAdd (k, select (small, multRNoMin (quotient, stepLanes), quotient));
            store (reflection + v, r);

            auto next = _mm256_add_epi32 (_mm256_srai_epi32 (normFromHeadroom (e, headroomOfE), 1), _mm256_sub_epi32 (m, splat (5)));
            next = _mm256_max_epi32 (_mm256_min_epi32 (next, splat (17)), zero());
            e = satShift (e, _mm256_slli_epi32 (_mm256_sub_epi32 (next, m), 1));
            store (energy + v, e);
            store (exponent + v, next);

            c[h] = multRNoMin (multR (r, bPrev[h]), lambda);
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

        // Kept for the state that finish() leaves.
        forward[0] = j;
        backward[0] = j;
        store (forward + 1, fLo);
        store (forward + 9, fHi);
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

    /** Each lane the sum of the lanes up to it (no lane may wrap). */
    VELMARO_LANES_TARGET static V prefixSum (V x) noexcept
    {
        x = _mm256_add_epi32 (x, shiftUp (x, q31x8::zero()));
        x = _mm256_add_epi32 (x, _mm256_blend_epi32 (_mm256_permutevar8x32_epi32 (x, _mm256_setr_epi32 (0, 0, 0, 1, 2, 3, 4, 5)),
                                                     q31x8::zero(), 0x03));
        return _mm256_add_epi32 (x, _mm256_permute2x128_si256 (x, x, 0x08));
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
