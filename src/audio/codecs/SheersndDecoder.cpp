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

        /** The scaled residual of a code word; the gain then follows it: fast attack, slow
            decay, never below the floor. */
        int32_t excitationFollowingGain (uint32_t codeWord, SheersndState& s) noexcept
        {
            const auto a = scaledResidual (codeWord, s);
            s.excitation = a;

            const auto w = satShift (magnitude (a), s.gainExponent);

            if (w < s.gain)
                s.gain = satAdd (multR (s.gain, gainDecayKeep), multR (w, gainDecayNew));
            else
                s.gain = satAdd (multR (s.gain, gainAttackKeep), multR (w, gainAttackNew));

            const auto floor = satShift (gainFloor, s.gainExponent);

            if (s.gain < floor)
                s.gain = floor;

            return a;
        }

        /** The reconstructed sample of a code word, the gain following its residual. */
        int32_t reconstructAndFollowGain (uint32_t codeWord, SheersndState& s) noexcept
        {
            const auto prediction = s.prediction;
            return satAdd (prediction, excitationFollowingGain (codeWord, s));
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

            /** How many code words next gives, from the layout alone (the vector path takes
                the noise of a whole payload at once): a whole block has 204, a block cut after
                its header two for the header and two for each byte after it, and a header
                cut short none. The payload's last byte loses its second code when the header
                of its block says so. */
            static int count (const uint8_t* payload, int payloadBytes) noexcept
            {
                if (payloadBytes <= 0)
                    return 0;

                const int blocks = payloadBytes / blockBytes;
                const int rest = payloadBytes % blockBytes;

                if (rest > 0 && rest < headerBytes)
                    return blocks * samplesPerBlock;

                const int lastHeader = rest == 0 ? (blocks - 1) * blockBytes : blocks * blockBytes;
                const int lacking = (payload[lastHeader] & blockLacksFinalCode) != 0 ? 1 : 0;
                const int cutBlock = rest == 0 ? 0 : 2 + 2 * (rest - headerBytes);
                return blocks * samplesPerBlock + cutBlock - lacking;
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
        /** Whether the lanes give the reference's bits from this state: they skip the MIN·MIN
            rule for the tables and take exponents and energies as the decoder keeps them
            (energies never go negative from a prepared state). Any other state goes the
            plain way. */
        bool lanesCanDecodeFrom (const SheersndState& s) noexcept
        {
            for (int i = 1; i <= SheersndState::numStages; ++i)
                if (s.leakTable[i] == q31::minValue || s.weightTable[i] == q31::minValue || s.stageExponent[i] < 0
                    || s.stageExponent[i] > 17 || s.energy[i] < 0)
                    return false;

            return true;
        }

        std::atomic<SheersndLanes> widestLanesAllowed { SheersndLanes::avx512 };

        // The lanes are compiled twice from one source: for AVX2, and for processors with
        // AVX-512, where the same 256-bit steps get twice the registers (the lanes of both
        // halves stay in registers through a sample instead of going to memory and back) and
        // shorter forms of some steps. That build decodes about 4% faster; its bits are the same.
        namespace avx2
        {
#define VELMARO_LANES_TARGET VELMARO_AVX2
#include "audio/codecs/SheersndLanes.inl"
#undef VELMARO_LANES_TARGET
        }

        namespace avx512
        {
#define VELMARO_LANES_TARGET VELMARO_AVX512
#include "audio/codecs/SheersndLanes.inl"
#undef VELMARO_LANES_TARGET
        }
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

    SheersndLanes getSheersndLanes() noexcept
    {
#if VELMARO_Q31_VECTOR
        const auto available = q31x8::hasAvx512() ? SheersndLanes::avx512 : (q31x8::isAvailable() ? SheersndLanes::avx2 : SheersndLanes::none);
        return std::min (available, widestLanesAllowed.load());
#else
        return SheersndLanes::none;
#endif
    }

    void limitSheersndLanes (SheersndLanes widest) noexcept
    {
#if VELMARO_Q31_VECTOR
        widestLanesAllowed = widest;
#else
        (void) widest;
#endif
    }

    int decodeSheersndPayload (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& state) noexcept
    {
#if VELMARO_Q31_VECTOR
        if (checkState (state) > 0 && lanesCanDecodeFrom (state))
        {
            switch (getSheersndLanes())
            {
                case SheersndLanes::avx512: return avx512::LatticeLanes::decodePayload (out, payload, payloadBytes, state);
                case SheersndLanes::avx2: return avx2::LatticeLanes::decodePayload (out, payload, payloadBytes, state);
                case SheersndLanes::none: break;
            }
        }
#endif

        return decodeSheersndPayloadReference (out, payload, payloadBytes, state);
    }

    static_assert (blockBytes == headerBytes + (samplesPerBlock - 2) / 2);
}
