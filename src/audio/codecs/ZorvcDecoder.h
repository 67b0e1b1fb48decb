#pragma once

#include <cstdint>

namespace zorv
{
    /** What a ZORVC decoder is asked to be. The KPX reader passes version 1, the file's
        sample rate and mode 4. */
    struct ZorvcConfig
    {
        int16_t version = 1;
        int16_t variant = 0;
        int32_t sampleRate = 48000;
        uint8_t mode = 4;
    };

    /** The fields of the codec's parameter block that the decoder reads; the same for 48 and
        44.1 kHz. */
    struct ZorvcParameters
    {
        static constexpr int order = 40;
        static constexpr int taperLength = 15;

        int32_t sampleRate;
        int16_t transformSize;
        int16_t bins;
        int16_t subBlockLength;
        int16_t subBlocks;
        int16_t phaseTableSize;
        int32_t phaseScale;
        int16_t predictorOrder;
        int32_t glide;
        int32_t smoothingWeight;
        int32_t smoothingLimits[2];
        int32_t floorFraction;
        int16_t floorShift;
        int32_t predictionScale;
        int32_t compression;
        int16_t codeBits;
        int32_t stepMinimum;
        int32_t stepMaximum;
        int32_t stepAttack;
        int32_t stepDecay;
        int32_t stepTargetScale;
        int32_t silenceThreshold;
        int16_t resyncPeriod;
        int16_t taperSize;
        int32_t taper[taperLength];
        int16_t lagWindowLength;
        int32_t lagWindow[taperLength];
        int16_t gainIndexLogShift;
        int32_t gainIndexOffset;
        int32_t gainIndexScale;
        int16_t postFilterShift;
    };

    struct ZorvcState
    {
        static constexpr int blockLength = 288;
        static constexpr int ringLength = 39;
        static constexpr int bins = 65;

        int16_t historyHalf;
        int32_t history[2][blockLength];
        int32_t working[ZorvcParameters::order];
        int16_t activeSet;
        int32_t coefficientSets[2][ZorvcParameters::order];
        int32_t ring[ringLength];
        int32_t smoothedSpectrum[bins];
        int32_t step;
        int32_t lastOutput;
        int32_t postFilterMemory[2];
        int32_t lastPrediction;
        int32_t lastResidual;
        int16_t historyPosition;
        int16_t completedBlocks;
        int16_t ringPosition;
        int16_t samplesSinceResync;
        int16_t oversizedCodes;
        int16_t spectrumExponent;
    };

    /** One decoder: its parameters, its state, the last gain index received (128: none) and
        whether a stream start has been found. Zero-fill before initZorvcDecoder. */
    struct ZorvcContext
    {
        ZorvcParameters parameters;
        ZorvcState state;
        int16_t gainIndex;
        bool started;
    };

    constexpr int zorvcUnitBytes = 49;
    constexpr int zorvcSamplesPerUnit = 96;
    constexpr int zorvcNoGainIndex = 128;

    /** Whether the decoder accepts a stream of this sample rate (48 or 44.1 kHz). */
    constexpr bool isZorvcSampleRateSupported (int64_t rate) noexcept { return rate == 48000 || rate == 44100; }

    /** 0 on success, -1 (with a message on the standard output) for a missing or refused
        configuration. */
    int initZorvcDecoder (const ZorvcConfig* config, ZorvcContext* context);

    constexpr int maxZorvcSamples (int payloadBytes) noexcept
    {
        return payloadBytes > 0 ? payloadBytes / zorvcUnitBytes * zorvcSamplesPerUnit : 0;
    }

    /** Decodes a payload of 49-byte units into out (room for maxZorvcSamples). Returns the
        number of samples written (groups skipped before the stream's start yield none), or -1
        with a message for a missing context or a length that is not a whole number of units. */
    int decodeZorvcPayload (int32_t* out, const uint8_t* payload, int payloadBytes, ZorvcContext* context);

    /** The same with the plain predictor (predictZorvcSample). decodeZorvcPayload forms the
        prediction in vector lanes where the processor allows, to the same bits. (Both update
        the predictor through zorvcUpdatePredictor, whose transforms may run in lanes: see
        fft64Lanes.) */
    int decodeZorvcPayloadReference (int32_t* out, const uint8_t* payload, int payloadBytes, ZorvcContext* context);

    /** Whether decodeZorvcPayload has its vector path on this processor. */
    bool hasZorvcFastPath() noexcept;

    // The steps of decodeZorvcPayload, for an encoder that must choose codes as the decoder
    // will reconstruct them.

    /** Before each 16-code group of a started decoder: the predictor update after a finished
        block, and the periodic step resynchronisation. */
    void beginZorvcGroup (ZorvcContext& context);

    /** The prediction for the next sample (moves the coefficients and the history ring). */
    int32_t predictZorvcSample (ZorvcContext& context) noexcept;

    /** The sample that a code gives after prediction d, without changing anything. */
    int32_t reconstructZorvcSample (const ZorvcContext& context, int32_t prediction, int code) noexcept;

    /** Completes a sample with its code: step adaptation, output and history. */
    int32_t finishZorvcSample (ZorvcContext& context, int32_t prediction, int code) noexcept;

    int32_t decodeZorvcSample (ZorvcContext& context, int code) noexcept;

    // Exposed for tests of the arithmetic.
    void zorvcResetState (ZorvcContext& context) noexcept;
    int32_t zorvcDequantize (int code, int32_t step, int codeBits) noexcept;
    int32_t zorvcAdaptStep (const ZorvcParameters& parameters, int32_t step, int32_t dequantized) noexcept;
    void zorvcUpdatePredictor (ZorvcContext& context);
}
