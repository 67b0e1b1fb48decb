#include "audio/codecs/SheersndDecoder.h"

#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/Q31Vector.h"

#include <algorithm>
#include <atomic>

namespace zorv
{
    using namespace q31;

    namespace
    {
        constexpr int32_t initialGain = 0x09D38A76;
        constexpr int32_t initialGainExponent = 16;
        constexpr int sheersndCodebookLength = 8;

        constexpr int32_t codebook[8] = {
            0x0378F473, 0x099CE6C0, 0x10AD905C, 0x1935B706, 0x200053E2, 0x2A042D8C, 0x379AE924, 0x563D70A3
        };

        constexpr int32_t gainSmoothing = 0x7FBE76C8;
        constexpr int32_t gainDecayKeep = 0x77050A2A;
        constexpr int32_t gainDecayNew = 0x08FAF5D5;
        constexpr int32_t gainAttackKeep = 0x0B5EEF79;
        constexpr int32_t gainAttackNew = 0x74A11086;
        constexpr int32_t gainFloor = 2515;

        constexpr int32_t energyNew = 0x002C3AF1;
        constexpr int32_t energyKeep = 0x7FD3C50E;
        constexpr int32_t adaptationStep = 0x002C3AF1;
        constexpr int32_t outputScale = 0x12492492;   // y + y/7 = y·8/7

        constexpr uint32_t blockRestartsSlot = 0x01;
        constexpr uint32_t blockLacksFinalCode = 0x02;

        constexpr uint32_t gainResyncBit = 1u << 9;
        constexpr uint32_t coefficientResyncBit = 1u << 10;
        constexpr uint32_t slotAdvanceBit = 1u << 11;
        constexpr uint32_t zeroResidualBit = 1u << 8;
        constexpr uint32_t headerFlags = gainResyncBit | coefficientResyncBit | slotAdvanceBit;

        constexpr int blockBytes = 105;
        constexpr int samplesPerBlock = 204;
        constexpr int headerBytes = 4;

        // One generator for every decoder in the process, as on the device; its update is a
        // single atomic step so that decoders on different threads never tear it.
        std::atomic<uint32_t> noiseGenerator { 1 };

        constexpr uint32_t nextNoiseState (uint32_t x) noexcept { return (x >> 1) ^ ((x & 1) != 0 ? 0xEDB88320u : 0u); }
        constexpr int32_t noiseOf (uint32_t generatorState) noexcept { return (int32_t) generatorState >> 22; }

        int32_t nextNoise() noexcept
        {
            auto x = noiseGenerator.load (std::memory_order_relaxed);
            uint32_t next;

            do
            {
                next = nextNoiseState (x);
            } while (! noiseGenerator.compare_exchange_weak (x, next, std::memory_order_relaxed));

            return noiseOf (next);
        }

        /** The noise of a whole payload, taken from the shared generator in one atomic step
            rather than one per sample: a locked update per sample stalls the decoder's loop.
            Its values are those the generator would give one by one, and a decoder on another
            thread draws before or after the run, never inside it. */
        class NoiseRun
        {
        public:
            explicit NoiseRun (int count) noexcept
            {
                auto x = noiseGenerator.load (std::memory_order_relaxed);

                while (! noiseGenerator.compare_exchange_weak (x, advance (x, count), std::memory_order_relaxed))
                {
                }

                generatorState = x;
            }

            int32_t next() noexcept
            {
                generatorState = nextNoiseState (generatorState);
                return noiseOf (generatorState);
            }

        private:
            static uint32_t advance (uint32_t x, int steps) noexcept
            {
                for (int i = 0; i < steps; ++i)
                    x = nextNoiseState (x);

                return x;
            }

            uint32_t generatorState = 0;
        };

        void fillCoefficientTables (SheersndState& s) noexcept
        {
            if (s.leakTable[1] != 0)
                return;

            for (int i = 1; i <= SheersndState::numStages; ++i)
            {
                s.leakTable[i] = 0x7CCCCCCC - (i - 1) * 10737418;
                s.weightTable[i] = 0x770A3D70;
            }
        }

        int32_t residualFor (uint32_t codeWord) noexcept
        {
            if ((codeWord & zeroResidualBit) != 0)
                return 0;

            const auto b = codebook[codeWord & 7];
            return (codeWord & 8) != 0 ? negate (b) : b;
        }

        int32_t scaledResidual (uint32_t codeWord, const SheersndState& s) noexcept
        {
            return satShift (multR (s.gain, residualFor (codeWord)), 2 - s.gainExponent);
        }

        int32_t outputFor (int32_t reconstructed, const SheersndState& s) noexcept
        {
            const auto y = satAdd (reconstructed, negate (s.noise));
            return satAdd (y, multR (y, outputScale));
        }

        /** The reconstructed sample of a code word; the gain then follows the residual: fast
            attack, slow decay, never below the floor. */
        int32_t reconstructAndFollowGain (uint32_t codeWord, SheersndState& s) noexcept
        {
            const auto a = scaledResidual (codeWord, s);
            const auto j = satAdd (s.prediction, a);
            s.excitation = a;

            const auto w = satShift (magnitude (a), s.gainExponent);

            if (w < s.gain)
                s.gain = satAdd (multR (s.gain, gainDecayKeep), multR (w, gainDecayNew));
            else
                s.gain = satAdd (multR (s.gain, gainAttackKeep), multR (w, gainAttackNew));

            const auto floor = satShift (gainFloor, s.gainExponent);

            if (s.gain < floor)
                s.gain = floor;

            return j;
        }
    }

    void setSheersndNoiseState (uint32_t state) noexcept { noiseGenerator.store (state); }
    uint32_t getSheersndNoiseState() noexcept { return noiseGenerator.load(); }

    void prepareSheersndState (SheersndState& state, int32_t sampleRate) noexcept
    {
        state.ready = 1;
        state.sampleRate = sampleRate;
        state.codebookLength = sheersndCodebookLength;
        state.gain = initialGain;
        state.gainExponent = initialGainExponent;
    }

    /** beginSheersndSample with the sample's noise given. */
    static void beginSample (uint32_t codeWord, int blockFlags, int32_t noise, SheersndState& s) noexcept
    {
        if (((uint32_t) blockFlags & blockRestartsSlot) != 0)
            s.slot = 0;

        fillCoefficientTables (s);

        // The gain lives in the log domain; a header may correct it when the decoder has drifted
        // by more than one step of 1/8 octave.
        auto logGain = log2Q24 (s.gain);
        logGain = satAdd (logGain, negate ((int32_t) ((uint32_t) s.gainExponent << 24)));

        if ((codeWord & gainResyncBit) != 0)
        {
            const auto sent = (int32_t) ((codeWord >> 16) & 0xFF);
            const auto ours = (int32_t) ((uint32_t) (logGain >> 21 > -127 ? logGain >> 21 : -127) & 0xFF);

            if (sent - ours > 1 || ours - sent > 1)
                logGain = (int32_t) ((uint32_t) (sent - 256) << 21);
        }

        logGain = multR (logGain, gainSmoothing);

        const auto exponent = (int64_t) - (logGain >> 24) - 3;
        s.gainExponent = exponent < 0 ? 0 : clamp (exponent);
        s.gain = pow2Q24 (satAdd ((int32_t) ((uint32_t) s.gainExponent << 24), logGain));

        s.noise = noise;

        // Header codes resynchronise one reflection coefficient per block, cycling through the
        // stages with one idle block; a coefficient byte of 0x80 restarts the cycle.
        if ((codeWord & coefficientResyncBit) != 0)
        {
            const auto sent = (int32_t) (codeWord & 0xFF000000u);

            if (sent != minValue && s.slot != 0)
            {
                const auto ours = (int32_t) ((uint32_t) s.reflection[s.slot] & 0xFF000000u);
                const auto difference = (int32_t) ((uint32_t) ours - (uint32_t) sent);
                const auto distance = difference < 0 ? -(int64_t) difference : (int64_t) difference;

                if (distance > 0x1000000)
                    s.reflection[s.slot] = sent;
            }
            else
            {
                s.slot = 0;
            }
        }

        if ((codeWord & slotAdvanceBit) != 0)
            s.slot = (s.slot + 1) % 14;
    }

    void beginSheersndSample (uint32_t codeWord, int blockFlags, SheersndState& s) noexcept
    {
        beginSample (codeWord, blockFlags, nextNoise(), s);
    }

    int32_t reconstructSheersndSample (uint32_t code, const SheersndState& s) noexcept
    {
        return outputFor (satAdd (s.prediction, scaledResidual (code, s)), s);
    }

    int32_t finishSheersndSample (uint32_t codeWord, SheersndState& s) noexcept
    {
        const auto j = reconstructAndFollowGain (codeWord, s);

        s.backward[0] = j;
        s.forward[0] = j;
        s.prediction = 0;

        for (int i = 1; i <= SheersndState::numStages; ++i)
        {
            const int m = s.stageExponent[i];
            const auto q = s.delayedBackward[i];
            const auto k = s.reflection[i];
            const auto leak = s.leakTable[i];
            const auto weight = s.weightTable[i];
            const auto fPrev = s.forward[i - 1];
            const auto bPrev = s.backward[i - 1];

            s.stageLeak = leak;
            s.stageWeight = weight;

            const auto f = satAdd (fPrev, negate (s.stageContribution[i]));
            const auto b = satAdd (negate (multR (fPrev, k)), multR (leak, q));
            s.forward[i] = f;
            s.backward[i] = b;

            const auto sfPrev = satShift (fPrev, m);
            const auto sq = satShift (q, m);
            auto energy = satAdd (multR (satAdd (multR (sfPrev, sfPrev), multR (sq, sq)), energyNew),
                                  multR (s.energy[i], energyKeep));

            const auto g = satAdd (multR (multR (satShift (f, m), satShift (multR (q, leak), m)), weight),
                                   multR (sfPrev, satShift (b, m)));

            const auto d = magnitude (g) < energy ? multR (divQ31 (g, energy), adaptationStep)
                                                  : divQ31 (multR (g, adaptationStep), energy);
            s.reflection[i] = satAdd (k, d);

            // Keep the energy normalised: its exponent follows half its headroom.
            auto next = norm (energy) / 2 + m - 5;
            next = next < 0 ? 0 : (next > 17 ? 17 : next);
            energy = satShift (energy, 2 * (next - m));
            s.energy[i] = energy;
            s.stageExponent[i] = next;

            s.stageContribution[i] = multR (leak, multR (s.reflection[i], bPrev));
            s.prediction = satAdd (s.prediction, s.stageContribution[i]);
            s.delayedBackward[i] = bPrev;
        }

        return outputFor (j, s);
    }

    int32_t decodeSheersndSample (uint32_t codeWord, int codebookLength, int blockFlags, SheersndState& state) noexcept
    {
        (void) codebookLength;   // the caller has checked it: only 8 exists
        beginSheersndSample (codeWord, blockFlags, state);
        return finishSheersndSample (codeWord, state);
    }

    namespace
    {
        /** A payload's code words in order: each byte after a block's 4-byte header holds two
            4-bit codes, which take the header's gain byte; the header's own byte of codes takes
            its coefficient byte and resynchronisation bits too, and only the block's first code
            word carries the block's flags. A payload ending in a block without its final code
            lacks the last byte's second code. */
        class CodeWords
        {
        public:
            CodeWords (const uint8_t* payloadToRead, int payloadBytes) noexcept : payload (payloadToRead), size (payloadBytes) {}

            /** The next code word and its block flags, or false at the payload's end. */
            bool next (uint32_t& codeWord, int& blockFlags) noexcept
            {
                if (secondCodePending)
                {
                    secondCodePending = false;
                    codeWord = secondCode;
                    blockFlags = 0;
                    return true;
                }

                const int remaining = size - offset;

                if (remaining <= 0 || (position == 0 && remaining < headerBytes))
                    return false;

                uint8_t codes;
                bool isLastByte;

                if (position == 0)
                {
                    flags = payload[offset];
                    gainBits = (uint32_t) payload[offset + 2] << 16;
                    codes = payload[offset + 3];
                    codeWord = (codes & 0xFu) | ((uint32_t) payload[offset + 1] << 24) | gainBits | headerFlags;
                    blockFlags = (int) flags;
                    isLastByte = remaining == headerBytes;
                    offset += headerBytes;
                }
                else
                {
                    codes = payload[offset];
                    codeWord = (codes & 0xFu) | gainBits;
                    blockFlags = 0;
                    isLastByte = remaining == 1;
                    ++offset;
                }

                secondCodePending = ! ((flags & blockLacksFinalCode) != 0 && isLastByte);
                secondCode = (uint32_t) (codes >> 4) | gainBits;

                position += 2;

                if (position == samplesPerBlock)
                    position = 0;

                return true;
            }

            static int count (const uint8_t* payload, int payloadBytes) noexcept
            {
                CodeWords words (payload, payloadBytes);
                uint32_t codeWord;
                int blockFlags, n = 0;

                while (words.next (codeWord, blockFlags))
                    ++n;

                return n;
            }

        private:
            const uint8_t* payload;
            int size, offset = 0, position = 0;
            uint32_t flags = 0, gainBits = 0, secondCode = 0;
            bool secondCodePending = false;
        };

        int checkState (const SheersndState& state) noexcept
        {
            if (state.ready == 0 || state.sampleRate == 0 || state.codebookLength == 0)
                return -1;

            return state.codebookLength != sheersndCodebookLength ? 0 : 1;
        }

#if VELMARO_Q31_VECTOR
        /** The lattice's thirteen stages as sixteen vector lanes (three idle), loaded from a
            state once per payload and stored back at its end. A sample then runs every stage's
            update at once, as finishSheersndSample runs them one after another: the stages of
            one sample depend on each other only through the forward errors and the prediction,
            which stay serial here. */
        class LatticeLanes
        {
        public:
            /** Whether the lanes give the reference's bits from this state: they skip the MIN·MIN
                rule for the tables and take exponents as the decoder keeps them. Any other
                state goes the plain way. */
            static bool canDecodeFrom (const SheersndState& s) noexcept
            {
                for (int i = 1; i <= SheersndState::numStages; ++i)
                    if (s.leakTable[i] == q31::minValue || s.weightTable[i] == q31::minValue || s.stageExponent[i] < 0
                        || s.stageExponent[i] > 17)
                        return false;

                return true;
            }

            /** decodeSheersndPayload for a state the lanes can take. The whole payload runs in
                this one function, so that its per-sample steps inline into the loop. */
            VELMARO_AVX2 static int decodePayload (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& s) noexcept
            {
                const auto samples = CodeWords::count (payload, payloadBytes);

                if (samples == 0)
                    return 0;

                NoiseRun noise (samples);
                fillCoefficientTables (s);
                LatticeLanes lattice (s);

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

            VELMARO_AVX2 int32_t decode (uint32_t codeWord, int blockFlags, int32_t noise) noexcept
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

                using namespace q31x8;
                const auto j = reconstructAndFollowGain (codeWord, s);
                const auto jLanes = splat (j);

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
                    s.prediction = sumOfLanes (_mm256_add_epi32 (c[0], c[1]));
                }
                else
                {
                    s.prediction = 0;

                    for (int i = 0; i < SheersndState::numStages; ++i)
                        s.prediction = q31::satAdd (s.prediction, contribution[i]);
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
            void finish() noexcept
            {
                auto& s = state;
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
            VELMARO_AVX2 static V prefixSum (V x) noexcept
            {
                x = _mm256_add_epi32 (x, shiftUp (x, q31x8::zero()));
                x = _mm256_add_epi32 (x, _mm256_blend_epi32 (_mm256_permutevar8x32_epi32 (x, _mm256_setr_epi32 (0, 0, 0, 1, 2, 3, 4, 5)),
                                                             q31x8::zero(), 0x03));
                return _mm256_add_epi32 (x, _mm256_permute2x128_si256 (x, x, 0x08));
            }

            /** The lanes moved up by one, lane 0 taken from the given vector's lane 0. */
            VELMARO_AVX2 static V shiftUp (V x, V first) noexcept
            {
                return _mm256_blend_epi32 (_mm256_permutevar8x32_epi32 (x, _mm256_setr_epi32 (0, 0, 1, 2, 3, 4, 5, 6)), first, 0x01);
            }

            template <int lane>
            VELMARO_AVX2 static V laneOf (V x) noexcept
            {
                return _mm256_permutevar8x32_epi32 (x, _mm256_set1_epi32 (lane));
            }

            VELMARO_AVX2 static int64_t sumOfMagnitudes (V a, V b) noexcept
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

            VELMARO_AVX2 static int32_t sumOfLanes (V x) noexcept
            {
                auto half = _mm_add_epi32 (_mm256_castsi256_si128 (x), _mm256_extracti128_si256 (x, 1));
                half = _mm_add_epi32 (half, _mm_unpackhi_epi64 (half, half));
                half = _mm_add_epi32 (half, _mm_shuffle_epi32 (half, 0x55));
                return _mm_cvtsi128_si32 (half);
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
#endif
    }

    int decodeSheersndPayloadReference (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& state) noexcept
    {
        if (const auto check = checkState (state); check <= 0)
            return check;

        CodeWords words (payload, payloadBytes);
        uint32_t codeWord;
        int blockFlags, written = 0;

        while (words.next (codeWord, blockFlags))
            out[written++] = decodeSheersndSample (codeWord, sheersndCodebookLength, blockFlags, state);

        return written;
    }

    bool hasSheersndFastPath() noexcept
    {
#if VELMARO_Q31_VECTOR
        return q31x8::isAvailable();
#else
        return false;
#endif
    }

    int decodeSheersndPayload (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& state) noexcept
    {
#if VELMARO_Q31_VECTOR
        if (q31x8::isAvailable() && checkState (state) > 0 && LatticeLanes::canDecodeFrom (state))
            return LatticeLanes::decodePayload (out, payload, payloadBytes, state);
#endif

        return decodeSheersndPayloadReference (out, payload, payloadBytes, state);
    }

    static_assert (blockBytes == headerBytes + (samplesPerBlock - 2) / 2);
}
