#pragma once

#include <cstdint>

namespace zorv
{
    /** Everything a Sheersnd decoder carries from one sample to the next: a log-domain gain
        and a 13-stage lattice predictor that adapts backwards from the decoded signal.
        Stages are numbered 1 to 13; index 0 of the stage arrays is unused. */
    struct SheersndState
    {
        static constexpr int numStages = 13;

        uint8_t ready = 0;
        int32_t sampleRate = 0;
        uint8_t codebookLength = 0;

        int32_t gain = 0;
        int32_t gainExponent = 0;
        int32_t excitation = 0;
        int32_t prediction = 0;
        int32_t stageContribution[numStages + 1] {};
        int32_t delayedBackward[numStages + 1] {};
        int32_t reflection[numStages + 1] {};
        int32_t energy[numStages + 1] {};
        int32_t stageExponent[numStages + 1] {};
        int32_t backward[numStages + 1] {};
        int32_t forward[numStages + 1] {};
        int32_t noise = 0;
        int32_t slot = 0;

        int32_t stageLeak = 0;
        int32_t stageWeight = 0;
        int32_t leakTable[numStages + 1] {};
        int32_t weightTable[numStages + 1] {};
    };

    /** Makes a zero-filled state ready to decode a stream of the given sample rate. */
    void prepareSheersndState (SheersndState& state, int32_t sampleRate) noexcept;

    /** Samples a payload yields at most: 204 per 105-byte block, never more than two per byte. */
    constexpr int maxSheersndSamples (int payloadBytes) noexcept { return payloadBytes > 0 ? 2 * payloadBytes : 0; }

    /** Decodes a payload of 105-byte blocks into out (room for maxSheersndSamples). Returns the
        number of samples written; -1 when the state is not prepared, 0 for a codebook length
        other than 8. Where the processor allows, the lattice's stages run side by side in
        vector lanes; the samples and the state left are those of the reference decoder. */
    int decodeSheersndPayload (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& state) noexcept;

    /** The same, one stage after another (decodeSheersndSample for every code word). */
    int decodeSheersndPayloadReference (int32_t* out, const uint8_t* payload, int payloadBytes, SheersndState& state) noexcept;

    /** Whether decodeSheersndPayload has its vector path on this processor. */
    bool hasSheersndFastPath() noexcept;

    /** The instruction sets the vector path is built for, narrowest first. */
    enum class SheersndLanes
    {
        none,
        avx2,
        avx512
    };

    /** The vector path decodeSheersndPayload takes: the widest this processor has, unless
        limitSheersndLanes has narrowed it. */
    SheersndLanes getSheersndLanes() noexcept;

    /** Keeps decodeSheersndPayload to the given path at most, so that a test can check a
        narrower build against the reference on a processor that has a wider one. */
    void limitSheersndLanes (SheersndLanes widest) noexcept;

    /** Decodes one code word (a 4-bit code with the block header's fields, see the payload
        layout) under the given block flags. */
    int32_t decodeSheersndSample (uint32_t codeWord, int codebookLength, int blockFlags, SheersndState& state) noexcept;

    /** The two halves of decodeSheersndSample, for an encoder that must see what each code
        would give: the first applies the header fields, gain and noise step of a code word;
        reconstructSheersndSample then says what a 4-bit code would decode to without changing
        anything, and finishSheersndSample completes the sample with the chosen code. */
    void beginSheersndSample (uint32_t codeWord, int blockFlags, SheersndState& state) noexcept;
    int32_t reconstructSheersndSample (uint32_t code, const SheersndState& state) noexcept;
    int32_t finishSheersndSample (uint32_t codeWord, SheersndState& state) noexcept;

    /** The process-wide noise generator that every Sheersnd decoder draws from (its state
        starts at 1). Setting it lets a test decode the same stream twice to the same bits. */
    void setSheersndNoiseState (uint32_t state) noexcept;
    uint32_t getSheersndNoiseState() noexcept;
}
