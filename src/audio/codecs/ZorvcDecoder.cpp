#include "audio/codecs/ZorvcDecoder.h"

#include "audio/codecs/FixedPoint.h"
#include "audio/codecs/Q31Vector.h"
#include "audio/codecs/ZorvcTables.h"
#include "audio/codecs/ZorvcTransforms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zorv
{
    using namespace q31;

    namespace
    {
        constexpr int order = ZorvcParameters::order;
        constexpr int blockLength = ZorvcState::blockLength;
        constexpr int ringLength = ZorvcState::ringLength;
        constexpr int bins = ZorvcState::bins;
        constexpr int groupsPerUnit = 6;
        constexpr int codesPerGroup = 16;
        constexpr int32_t neutralFirstCoefficient = 0x1FFFFFFF;
        constexpr int32_t naturalLogOf2 = 0x58B90BFA;
        constexpr int32_t cepstrumDc = 200;

        ZorvcParameters makeParameters() noexcept
        {
            ZorvcParameters p {};
            p.sampleRate = 48000;
            p.transformSize = 128;
            p.bins = bins;
            p.subBlockLength = 48;
            p.subBlocks = 6;
            p.phaseTableSize = 720;
            p.phaseScale = 0x394BB835;
            p.predictorOrder = order;
            p.glide = 0x00E2C480;
            p.smoothingWeight = 0x50E95380;
            p.smoothingLimits[0] = 0x7FFFFFFF;
            p.smoothingLimits[1] = 0x40000000;
            p.floorFraction = 0x000346DC;
            p.floorShift = 31;
            p.predictionScale = 0x7FFFFFFF;
            p.compression = 0x79999980;
            p.codeBits = 4;
            p.stepMinimum = 0x000053E3;
            p.stepMaximum = 0x7FFFFFFF;
            p.stepAttack = 0x7FFFFFFF;
            p.stepDecay = 0x00443200;
            p.stepTargetScale = 0x53333300;
            p.silenceThreshold = 0x00000863;
            p.resyncPeriod = blockLength;
            p.taperSize = zorvc::taperLength;
            p.lagWindowLength = zorvc::taperLength;
            p.gainIndexLogShift = 5;
            p.gainIndexOffset = 0x42704580;
            p.gainIndexScale = 0x07B4D488;
            p.postFilterShift = 0;

            for (int k = 0; k < zorvc::taperLength; ++k)
            {
                p.taper[k] = zorvc::taper[k];
                p.lagWindow[k] = zorvc::taper[zorvc::taperLength - 1 - k];
            }

            return p;
        }

        void setNeutral (int32_t* coefficients) noexcept
        {
            coefficients[0] = neutralFirstCoefficient;
            std::fill (coefficients + 1, coefficients + order, 0);
        }

        /** Moves spectrum bins from one exponent to another: a rounding right shift or a
        saturating left shift. */
        void rescale (int32_t* values, int count, int from, int to) noexcept
        {
            if (to < from)
            {
                const int shift = std::min (from - to, 31);
                const auto half = (int32_t) (1u << (shift - 1));

                for (int i = 0; i < count; ++i)
                    values[i] = satAdd (values[i], half) >> shift;
            }
            else if (to > from)
            {
                for (int i = 0; i < count; ++i)
                    values[i] = satShift (values[i], to - from);
            }
        }

        int32_t largest (const int32_t* values, int count) noexcept
        {
            return *std::max_element (values, values + count);
        }

        int32_t halve (int32_t x) noexcept
        {
            return x == maxValue ? 0x3FFFFFFF : (int32_t) (((int64_t) x + 1) >> 1);
        }

        /** A sub-block of the completed block, tapered at both ends, as a transform's input
            (zero beyond the sub-block): value k goes to frame[k * stride]. */
        void taperedFrame (const ZorvcParameters& p, const int32_t* samples, int32_t* frame, int stride) noexcept
        {
            const int length = p.subBlockLength;
            const int tapered = p.taperSize;

            for (int k = 0; k < length; ++k)
            {
                if (k < tapered)
                    frame[k * stride] = multT (p.taper[k], samples[k]);
                else if (k >= length - tapered)
                    frame[k * stride] = multT (p.taper[length - 1 - k], samples[k]);
                else
                    frame[k * stride] = samples[k];
            }
        }

        /** Adds one sub-block's power spectrum (bins at re[k * stride], im[k * stride]). */
        void addPower (const int32_t* re, const int32_t* im, int stride, int32_t* accumulator) noexcept
        {
            accumulator[0] = satAdd (accumulator[0], multT (re[0], re[0]));
            accumulator[64] = satAdd (accumulator[64], multT (im[0], im[0]));

            for (int k = 1; k < 64; ++k)
                accumulator[k] = satAdd (accumulator[k], satAdd (multT (im[k * stride], im[k * stride]),
                                                                 multT (re[k * stride], re[k * stride])));
        }

        /** The power spectrum of the completed block: six tapered sub-blocks, each transformed
            and squared, summed in order. Where the processor allows, the sub-blocks are
            transformed side by side in vector lanes. */
        void accumulateSpectrum (const ZorvcParameters& p, const int32_t* block, int32_t* accumulator) noexcept
        {
            std::fill (accumulator, accumulator + bins, 0);

            constexpr int lanes = 8;
            const int length = p.subBlockLength;

            if (zorvc::hasTransformLanes() && p.subBlocks <= lanes && length <= zorvc::transformSize)
            {
                alignas (32) int32_t frames[zorvc::transformSize * lanes] {};
                alignas (32) int32_t re[zorvc::transformBins * lanes];
                alignas (32) int32_t im[zorvc::transformBins * lanes];

                for (int b = 0; b < p.subBlocks; ++b)
                    taperedFrame (p, block + b * length, frames + b, lanes);

                zorvc::fft64Lanes (frames, re, im);

                for (int b = 0; b < p.subBlocks; ++b)
                    addPower (re + b, im + b, lanes, accumulator);

                return;
            }

            for (int b = 0; b < p.subBlocks; ++b)
            {
                int32_t frame[zorvc::transformSize] {};
                taperedFrame (p, block + b * length, frame, 1);

                zorvc::Complex spectrum[zorvc::transformBins];
                zorvc::fft64 (frame, spectrum);

                addPower (&spectrum[0].re, &spectrum[0].im, 2, accumulator);
            }
        }

        /** Magnitudes of the whitening filter: 1 / sqrt of the spectrum above a floor. */
        void spectrumToMagnitudes (const ZorvcParameters& p, const int32_t* spectrum, int32_t* magnitudes) noexcept
        {
            const auto peak = std::max (largest (spectrum, bins), 0);
            const int e = peak == 0 ? 0 : norm (peak);
            const auto floor = multT (p.floorFraction, satShift (peak, e));
            const int s = (floor == 0 ? 0 : norm (floor) >> 1) + 7;

            for (int k = 0; k < bins; ++k)
            {
                auto o = spectrum[k] == maxValue ? maxValue : spectrum[k] + 1;
                o = satShift (o, e);
                const auto b = satAdd (floor, multT (p.compression, std::max (o, floor) - floor));
                magnitudes[k] = zorvc::invSqrtTable (b, s);
            }
        }

        /** A minimum-phase spectrum for the magnitudes: the phase is the Hilbert transform of the
        log magnitude, through the cepstrum. */
        void minimumPhase (const ZorvcParameters& p, const int32_t* magnitudes, zorvc::Complex* spectrum) noexcept
        {
            int32_t logMagnitude[zorvc::transformSize];

            for (int k = 0; k < bins; ++k)
                logMagnitude[k] = multT (zorvc::log2Table (magnitudes[k], 6), naturalLogOf2);

            for (int k = 1; k < 64; ++k)
                logMagnitude[zorvc::transformSize - k] = logMagnitude[k];

            zorvc::Complex cepstrum[zorvc::transformBins];
            zorvc::fft64 (logMagnitude, cepstrum);
            cepstrum[0].re = cepstrumDc;

            for (int k = 1; k < zorvc::transformBins; ++k)
                cepstrum[k] = { cepstrum[k].im, negate (cepstrum[k].re) };

            int32_t phase[zorvc::transformSize];
            zorvc::inverseRealTransform (cepstrum, phase);

            const int period = p.phaseTableSize;
            spectrum[0] = { magnitudes[0], magnitudes[64] };

            for (int i = 1; i < zorvc::transformBins; ++i)
            {
                auto h = satAdd (multT (p.phaseScale, phase[i]), 0x10000) >> 17;
                h %= period;

                if (h < 0)
                    h += period;

                spectrum[i] = { multT (magnitudes[i], zorvc::phaseSine[h + period / 4]),
                                negate (multT (magnitudes[i], zorvc::phaseSine[h])) };
            }
        }

        /** The predictor from the whitening filter's impulse response r, normalised by its first
        tap: the coefficient of lag k + 1 is -r[k + 1] / r[0]. (Taken from r[k], as the
        codec's description words it, the first coefficient would be -1 for every block and
        every lag one sample late: such a predictor does not predict.) */
        void impulseToCoefficients (const ZorvcParameters& p, zorvc::Complex* spectrum, int32_t* coefficients) noexcept
        {
            for (int i = 0; i < zorvc::transformBins; ++i)
                spectrum[i] = { spectrum[i].re >> 8, spectrum[i].im >> 8 };

            int32_t response[zorvc::transformSize];
            zorvc::inverseRealTransform (spectrum, response);

            // A filter whose first tap is not positive has no usable normalisation: predict as if
            // the block were silent.
            if (response[0] <= 0)
            {
                setNeutral (coefficients);
                return;
            }

            const int t = norm (response[0]);
            const auto scale = zorvc::divTable (maxValue >> (t + 3), response[0]);
            const auto limit = (int64_t) 1 << (30 - t);

            for (int k = 0; k < order; ++k)
            {
                const auto v = (int64_t) multT (scale, response[k + 1]);
                const auto scaled = v * ((int64_t) 1 << (t + 1));

                if (v >= limit)
                    coefficients[k] = minValue + 1;
                else if (v < -limit || scaled == minValue)
                    coefficients[k] = maxValue;
                else
                    coefficients[k] = (int32_t) -scaled;
            }

            const int first = order - p.lagWindowLength;

            for (int v = 0; v < p.lagWindowLength; ++v)
                coefficients[first + v] = multT (coefficients[first + v], p.lagWindow[v]);
        }

        int32_t deriveGainIndex (const ZorvcParameters& p, int32_t step) noexcept
        {
            auto o = multT (p.gainIndexScale, satAdd (p.gainIndexOffset, zorvc::log2Table (step, p.gainIndexLogShift)));
            o = satShift (o, 5);

            if (o <= 0)
                return 0;

            if (o >= 0x7F800000)
                return zorvc::gainTableSize - 1;

            return (o + 0x800000) >> 24;
        }

        void report (const char* message)
        {
            std::puts (message);
            std::fflush (stdout);
        }
    }

    //==============================================================================
    void zorvcResetState (ZorvcContext& context) noexcept
    {
        auto& s = context.state;
        s = ZorvcState {};

        setNeutral (s.working);
        setNeutral (s.coefficientSets[0]);
        setNeutral (s.coefficientSets[1]);
        s.activeSet = 0;
        s.step = context.parameters.stepMinimum;
        s.lastOutput = 0;
    }

    int initZorvcDecoder (const ZorvcConfig* config, ZorvcContext* context)
    {
        if (config == nullptr)
        {
            report ("error - no config!");
            return -1;
        }

        if (context == nullptr)
        {
            report ("error - no context pointer!");
            return -1;
        }

        if (config->version != 1 && config->variant != 0)
        {
            report ("error - unsupported codec version!");
            return -1;
        }

        if (! isZorvcSampleRateSupported (config->sampleRate) || (config->mode != 4 && config->mode != 3))
        {
            report ("error - wrong config!");
            return -1;
        }

        context->parameters = makeParameters();

        if (config->mode == 3)
            context->parameters.codeBits = 3;

        if (context->parameters.transformSize != zorvc::transformSize)
        {
            report ("error - wrong config!");
            return -1;
        }

        zorvcResetState (*context);
        context->gainIndex = zorvcNoGainIndex;
        context->started = false;
        return 0;
    }

    int32_t zorvcDequantize (int code, int32_t step, int codeBits) noexcept
    {
        const int levels = (1 << (codeBits - 1)) - 1;
        const auto* table = codeBits == 3 ? zorvc::dequantize3 : zorvc::dequantize4;

        if (code > levels)
            return multT (table[code - levels - 1], step);

        return negate (multT (table[levels - code], step));
    }

    int32_t zorvcAdaptStep (const ZorvcParameters& p, int32_t step, int32_t dequantized) noexcept
    {
        const auto t = multT (p.stepTargetScale, dequantized);
        const auto doubled = 2 * (int64_t) t;
        const auto target = (int32_t) std::min (doubled < 0 ? -doubled : doubled, (int64_t) maxValue);
        const auto m = step < target ? p.stepAttack : p.stepDecay;
        const auto u = (int64_t) multT (m, target) + (((int64_t) step * ((int64_t) maxValue - m)) >> 31);

        if (u > maxValue)
            return p.stepMaximum;

        return std::min (std::max (clamp (u), p.stepMinimum), p.stepMaximum);
    }

    void zorvcUpdatePredictor (ZorvcContext& context)
    {
        const auto& p = context.parameters;
        auto& s = context.state;
        auto* target = s.coefficientSets[s.activeSet ^ 1];
        auto* block = s.history[s.historyHalf ^ 1];

        int32_t peak = 0;

        for (int i = 0; i < blockLength; ++i)
            peak = std::max (peak, magnitude (block[i]));

        if (peak < p.silenceThreshold)
        {
            setNeutral (target);
            return;
        }

        const int n = norm (peak);

        for (int i = 0; i < blockLength; ++i)
            block[i] = satShift (block[i], n);

        int32_t accumulator[bins];
        accumulateSpectrum (p, block, accumulator);

        // Bring the new spectrum and the smoothed one to one exponent with the most headroom
        // both allow.
        const int a = 2 * n + norm (largest (accumulator, bins));
        const int b = s.spectrumExponent + norm (largest (s.smoothedSpectrum, bins));
        const int exponent = std::max (std::min (a, b) - 1, 0);

        rescale (accumulator, bins, 2 * n, exponent);
        rescale (s.smoothedSpectrum, bins, s.spectrumExponent, exponent);
        s.spectrumExponent = (int16_t) exponent;

        const auto weight = satShift (p.subBlocks * (p.smoothingWeight >> 4), 4);

        for (int k = 0; k < bins; ++k)
            s.smoothedSpectrum[k] = satAdd (multT (weight, accumulator[k]),
                                            (int32_t) (((int64_t) s.smoothedSpectrum[k] * ((int64_t) maxValue - weight)) >> 31));

        int32_t smoothed[bins];

        for (int i = 0; i < bins; ++i)
        {
            const auto below = s.smoothedSpectrum[std::max (i - 1, 0)];
            const auto above = s.smoothedSpectrum[std::min (i + 1, bins - 1)];
            smoothed[i] = halve (satAdd (halve (above), satAdd (halve (below), s.smoothedSpectrum[i])));
        }

        int32_t magnitudes[bins];
        spectrumToMagnitudes (p, smoothed, magnitudes);

        zorvc::Complex spectrum[zorvc::transformBins];
        minimumPhase (p, magnitudes, spectrum);
        impulseToCoefficients (p, spectrum, target);
    }

    void beginZorvcGroup (ZorvcContext& context)
    {
        auto& s = context.state;
        const auto& p = context.parameters;

        if (s.completedBlocks > 0)
        {
            zorvcUpdatePredictor (context);
            s.completedBlocks = 0;
        }

        if (p.resyncPeriod != 0 && s.samplesSinceResync >= p.resyncPeriod)
        {
            if (context.gainIndex >= zorvcNoGainIndex || context.gainIndex < 0)
                context.gainIndex = (int16_t) deriveGainIndex (p, s.step);

            s.step = zorvc::gainTable[context.gainIndex];
            s.samplesSinceResync = 0;
        }
    }

    int32_t predictZorvcSample (ZorvcContext& context) noexcept
    {
        auto& s = context.state;
        const auto& p = context.parameters;
        const auto* active = s.coefficientSets[s.activeSet];

        // The working coefficients glide toward the active set. The two products' magnitudes
        // add up to at most MAX, so the sum needs no saturation.
        if (p.glide < 0x7FFFFF9B)
        {
            const auto keep = maxValue - p.glide;

            for (int k = 0; k < order; ++k)
                s.working[k] = multT (s.working[k], keep) + multT (p.glide, active[k]);
        }

        const auto x = s.lastOutput;
        auto acc = multT (s.working[0], x >> 4);
        int j = s.ringPosition;

        for (int c = 1; c < order; ++c)
        {
            acc = satAdd (acc, multT (s.ring[j], s.working[c]));
            j = j == 0 ? ringLength - 1 : j - 1;
        }

        s.ringPosition = (int16_t) (s.ringPosition == ringLength - 1 ? 0 : s.ringPosition + 1);
        s.ring[s.ringPosition] = x >> 4;

        if (acc > 0x1FFFFFF)
            return maxValue;

        if (acc < -0x2000000)
            return minValue;

        return acc * 64;
    }

    int32_t reconstructZorvcSample (const ZorvcContext& context, int32_t prediction, int code) noexcept
    {
        const auto& p = context.parameters;
        const auto g = zorvcDequantize (code, context.state.step, p.codeBits);
        return clamp ((int64_t) multT (p.predictionScale, prediction) - g);
    }

    int32_t finishZorvcSample (ZorvcContext& context, int32_t prediction, int code) noexcept
    {
        auto& s = context.state;
        const auto& p = context.parameters;

        const int largestCode = (1 << p.codeBits) - 1;

        if (code > largestCode)
        {
            ++s.oversizedCodes;
            code = largestCode;
        }

        const auto g = zorvcDequantize (code, s.step, p.codeBits);
        s.step = zorvcAdaptStep (p, s.step, g);

        const auto y = clamp ((int64_t) multT (p.predictionScale, prediction) - g);
        s.lastPrediction = prediction;
        s.lastResidual = g;
        s.lastOutput = y;

        s.history[s.historyHalf][s.historyPosition] = y;

        if (++s.historyPosition == blockLength)
        {
            s.historyPosition = 0;
            s.historyHalf ^= 1;
            s.activeSet ^= 1;
            ++s.completedBlocks;
        }

        ++s.samplesSinceResync;
        return y;
    }

    int32_t decodeZorvcSample (ZorvcContext& context, int code) noexcept
    {
        const auto d = predictZorvcSample (context);
        return finishZorvcSample (context, d, code);
    }

    namespace
    {
        /** Walks a payload's units: every unit header first (gain indexes, the last of which
            serves every resynchronisation of this payload, and, before the stream has started,
            the period position of the payload's first group), then the groups. Each code goes
            to decode; restarted is told when the stream starts and the state is reset. */
        template <typename DecodeSample, typename Restarted>
        int decodeUnits (int32_t* out, const uint8_t* payload, int units, ZorvcContext& context, DecodeSample&& decode,
                         Restarted&& restarted)
        {
            int start = -1;

            for (int u = 0; u < units; ++u)
            {
                const auto header = payload[u * zorvcUnitBytes];

                if (header < zorvcNoGainIndex)
                    context.gainIndex = header;
                else if (! context.started)
                    start = (header & 0x7F) * codesPerGroup;
            }

            int written = 0;
            const int period = ZorvcState::blockLength;

            for (int u = 0; u < units; ++u)
            {
                for (int g = 0; g < groupsPerUnit; ++g)
                {
                    if (! context.started)
                    {
                        if (start != 0)
                        {
                            start = (start + codesPerGroup) % period;
                            continue;
                        }

                        zorvcResetState (context);
                        context.started = true;
                        restarted();
                    }

                    beginZorvcGroup (context);

                    const auto* bytes = payload + u * zorvcUnitBytes + 1 + g * 8;
                    uint64_t codes = 0;

                    for (int i = 7; i >= 0; --i)
                        codes = (codes << 8) | bytes[i];

                    for (int c = 0; c < codesPerGroup; ++c)
                        out[written++] = decode ((int) ((codes >> (4 * c)) & 0xF));
                }
            }

            return written;
        }

        /** A payload's checks: its unit count, or -1 after the message. */
        int checkPayload (int payloadBytes, const ZorvcContext* context)
        {
            if (context == nullptr)
            {
                report ("error - no context pointer!");
                return -1;
            }

            if (payloadBytes <= 0 || payloadBytes % zorvcUnitBytes != 0)
            {
                report ("error - unexpected nbytes!");
                return -1;
            }

            return payloadBytes / zorvcUnitBytes;
        }

#if VELMARO_Q31_VECTOR
        /** predictZorvcSample with the coefficients' glide and the 40 products in vector lanes.
            The history ring is mirrored as a run, newest first, so that the products' operands
            lie side by side; the ring itself is kept as the plain predictor keeps it. The sum
            is formed plainly when the products' magnitudes add up to at most MAX, as then no
            partial sum of the plain predictor saturates; otherwise one after another as there. */
        class PredictorLanes
        {
        public:
            explicit PredictorLanes (ZorvcContext& c) : context (c) { mirrorRing(); }

            /** After the state has been reset. */
            void mirrorRing() noexcept
            {
                const auto& s = context.state;
                newest = runLength - ringLength;

                for (int k = 0, j = s.ringPosition; k < ringLength; ++k, j = j == 0 ? ringLength - 1 : j - 1)
                    run[newest + k] = s.ring[j];
            }

            /** Whether the parameters are those the lanes assume (a glide that keeps both
                weights positive). */
            bool usable() const noexcept { return context.parameters.glide >= 0; }

            VELMARO_AVX2 int32_t predict() noexcept
            {
                using namespace q31x8;
                auto& s = context.state;
                const auto& p = context.parameters;
                const auto* active = s.coefficientSets[s.activeSet];

                if (p.glide < 0x7FFFFF9B)
                {
                    const auto keep = splat (maxValue - p.glide);
                    const auto glide = splat (p.glide);

                    for (int k = 0; k < order; k += 8)
                        store (s.working + k, _mm256_add_epi32 (multTNoMin (load (s.working + k), keep),
                                                                multTNoMin (glide, load (active + k))));
                }

                std::copy (s.working, s.working + order, coefficients);

                const auto x = s.lastOutput;
                const auto first = multT (coefficients[0], x >> 4);

                // The history is x >> 4, never MIN. Each product is at most 2^27 in magnitude,
                // so five of them per lane add up without wrapping.
                V products[order / 8];
                auto sum = zero();
                auto magnitudes = zero();

                for (int v = 0; v < order / 8; ++v)
                {
                    products[v] = multTNoMin (load (coefficients + 1 + 8 * v), load (run + newest + 8 * v));
                    sum = _mm256_add_epi32 (sum, products[v]);
                    magnitudes = _mm256_add_epi32 (magnitudes, _mm256_abs_epi32 (products[v]));
                }

                const auto total = first + horizontalSum (sum);
                int32_t acc = 0;

                if ((int64_t) (first < 0 ? -(int64_t) first : first) + horizontalSum (magnitudes) <= maxValue)
                {
                    acc = (int32_t) total;
                }
                else
                {
                    alignas (32) int32_t terms[order];

                    for (int v = 0; v < order / 8; ++v)
                        store (terms + 8 * v, products[v]);

                    acc = first;

                    for (int c = 1; c < order; ++c)
                        acc = satAdd (acc, terms[c - 1]);
                }

                s.ringPosition = (int16_t) (s.ringPosition == ringLength - 1 ? 0 : s.ringPosition + 1);
                s.ring[s.ringPosition] = x >> 4;

                if (newest == 0)
                {
                    std::copy (run, run + ringLength, run + runLength - ringLength);
                    newest = runLength - ringLength;
                }

                run[--newest] = x >> 4;

                if (acc > 0x1FFFFFF)
                    return maxValue;

                if (acc < -0x2000000)
                    return minValue;

                return acc * 64;
            }

        private:
            static constexpr int runLength = 512;

            VELMARO_AVX2 static int64_t horizontalSum (q31x8::V v) noexcept
            {
                const auto wide = _mm256_add_epi64 (_mm256_cvtepi32_epi64 (_mm256_castsi256_si128 (v)),
                                                    _mm256_cvtepi32_epi64 (_mm256_extracti128_si256 (v, 1)));
                alignas (32) int64_t parts[4];
                _mm256_store_si256 (reinterpret_cast<__m256i*> (parts), wide);
                return parts[0] + parts[1] + parts[2] + parts[3];
            }

            ZorvcContext& context;
            int newest = 0;

            // The last product (lag 40) has a zero coefficient: the ring holds 39 values.
            alignas (32) int32_t coefficients[order + 8] {};
            alignas (32) int32_t run[runLength + 8] {};
        };
#endif
    }

    int decodeZorvcPayloadReference (int32_t* out, const uint8_t* payload, int payloadBytes, ZorvcContext* context)
    {
        const auto units = checkPayload (payloadBytes, context);

        if (units < 0)
            return -1;

        return decodeUnits (
            out, payload, units, *context, [context] (int code) { return decodeZorvcSample (*context, code); }, [] {});
    }

    bool hasZorvcFastPath() noexcept
    {
#if VELMARO_Q31_VECTOR
        return q31x8::isAvailable();
#else
        return false;
#endif
    }

    int decodeZorvcPayload (int32_t* out, const uint8_t* payload, int payloadBytes, ZorvcContext* context)
    {
#if VELMARO_Q31_VECTOR
        if (q31x8::isAvailable() && context != nullptr)
        {
            const auto units = checkPayload (payloadBytes, context);

            if (units < 0)
                return -1;

            PredictorLanes lanes (*context);

            if (lanes.usable())
                return decodeUnits (
                    out, payload, units, *context,
                    [context, &lanes] (int code) { return finishZorvcSample (*context, lanes.predict(), code); },
                    [&lanes] { lanes.mirrorRing(); });

            return decodeUnits (
                out, payload, units, *context, [context] (int code) { return decodeZorvcSample (*context, code); }, [] {});
        }
#endif

        return decodeZorvcPayloadReference (out, payload, payloadBytes, context);
    }
}
