#include "audio/dsp/AutoGainCore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace
{
    constexpr float tiny = 1.0e-20f;

    float fromDecibels (float db) { return std::pow (10.0f, db / 20.0f); }

    float runBiquad (const Biquad& f, BiquadState& s, float x)
    {
        const auto y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

    float follow (float x, float k, float d) { return (1.0f - k) * x + k * d; }
}

void AutoGainCore::setDefaults (AutoGainParams& params)
{
    params = AutoGainParams();
}

int AutoGainCore::configure (AutoGainCore& core, AutoGainState& state, const AutoGainParams& params,
                             double rate, int newFrameSize, int newUpdateSize)
{
    if (rate != 48000.0)
        return unsupportedRate;

    if (newFrameSize < 1)
    {
        std::fprintf (stderr, "Invalid framesize (%d)\n", newFrameSize);
        return invalidSize;
    }

    if (newUpdateSize < newFrameSize)
    {
        std::fprintf (stderr, "Invalid updatesize (%d)\n", newUpdateSize);
        return invalidSize;
    }

    auto frames = newUpdateSize / newFrameSize;

    if (newUpdateSize % newFrameSize != 0)
        ++frames;

    const auto update = frames * newFrameSize;
    const auto period = (double) update * 1000.0 / rate;
    const auto ringLength = std::max (1, (int) std::lround (1500.0 / period));

    try
    {
        state.frame.assign ((size_t) newFrameSize, 0.0f);
        state.filtered.assign ((size_t) newFrameSize, 0.0f);
        state.ring.assign ((size_t) ringLength + 1, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        free (state);
        return outOfMemory;
    }

    core.sampleRate = rate;
    core.frameSize = newFrameSize;
    core.updateSize = update;
    core.framesPerUpdate = frames;
    core.ringLength = ringLength;
    core.holdCount = (int) std::lround (2500.0 / period);
    core.minimumSpan = (int) std::lround (500.0 / period);

    // Low-pass at 4 kHz, then high-pass near 400 Hz: a speech band for the level detector.
    core.lowPass = { 0.04948996f, 0.09897991f, 0.04948996f, -1.2796324f, 0.47759226f };
    core.highPass = { 0.9636528f, -1.9273056f, 0.9636528f, -1.925984f, 0.9286271f };

    const auto k = [period] (float timeMs) {
        return timeMs == 0.0f ? 1.0f : (float) std::min (period / (double) timeMs, 1.0);
    };

    core.flags = params.flags;
    core.preGain = fromDecibels (params.inputGainDb);
    core.postGain = fromDecibels (params.outputGainDb);
    core.kPeak = k (params.peakTime);
    core.kLevelFall = k (params.levelFallTime);
    core.kLevelRise = k (params.levelRiseTime);
    core.kFastFall = k (params.fastFallTime);
    core.kFastRise = k (params.fastRiseTime);
    core.kFloorFall = k (params.floorFallTime);
    core.kFloorRise = k (params.floorRiseTime);
    core.floorMargin = fromDecibels (params.floorMarginDb);
    core.activityScale = params.activityScale;
    core.activityPower = (int) std::lround (params.activityPower);
    core.gate = fromDecibels (params.gateLevelDb);
    core.kActivityRise = k (params.activityRiseTime);
    core.kActivityFall = k (params.activityFallTime);
    core.kActivity = k (params.activitySmoothingTime);
    core.target = params.targetLevelDb;
    core.offset = params.targetOffsetDb;
    core.maxGain = params.gainLimitDb;
    core.kLoudRise = k (params.loudRiseTime);
    core.kLoudFall = k (params.loudFallTime);
    core.slope = params.reductionSlope;
    core.kGain = k (params.gainSmoothingTime);

    reset (core, state);
    return ok;
}

void AutoGainCore::reset (const AutoGainCore& core, AutoGainState& state)
{
    state.lowPassState = {};
    state.highPassState = {};
    std::fill (state.frame.begin(), state.frame.end(), 0.0f);
    std::fill (state.filtered.begin(), state.filtered.end(), 0.0f);
    state.gain = core.postGain;
    state.peak = 0.0f;
    state.count = 0;
    state.ready = false;
    state.peakSmooth = state.levelA = state.levelB = state.floor = state.gatedLevel = tiny;
    state.activity = state.smoothedActivity = 0.0f;
    state.holdCounter = core.holdCount;
    state.smoothedGain = core.postGain;
    state.ringIndex = core.ringLength;

    for (int i = 0; i < core.ringLength && i < (int) state.ring.size(); ++i)
        state.ring[(size_t) i] = 0.0f;
}

void AutoGainCore::processFrame (const AutoGainCore& core, AutoGainState& state, const float* input, float* output)
{
    const auto n = (size_t) core.frameSize;
    float framePeak = 0.0f;

    for (size_t i = 0; i < n; ++i)
    {
        const auto x = input[i] * core.preGain;
        state.frame[i] = x;
        const auto y = runBiquad (core.highPass, state.highPassState,
                                  runBiquad (core.lowPass, state.lowPassState, x));
        state.filtered[i] = y;
        framePeak = std::max (framePeak, std::abs (y));
    }

    state.peak = std::max ({ state.peak, tiny, framePeak });

    if (++state.count >= core.framesPerUpdate)
        state.ready = true;

    for (size_t i = 0; i < n; ++i)
        output[i] = state.frame[i] * state.gain;
}

void AutoGainCore::updateGain (const AutoGainCore& core, AutoGainState& state)
{
    const auto b = state.peak;
    state.peak = 0.0f;
    state.count = 0;
    state.ready = false;

    state.peakSmooth = follow (state.peakSmooth, core.kPeak, b);
    const auto d = state.peakSmooth;

    state.levelA = follow (state.levelA, state.levelA > d ? core.kLevelFall : core.kLevelRise, d);
    state.levelB = follow (state.levelB, d < state.levelB ? core.kFastFall : core.kFastRise, d);

    // The quietest recent level is the floor candidate.
    const auto L = core.ringLength;
    const auto p = state.ringIndex;
    state.ring[(size_t) p] = d;
    auto m = d;

    for (int j = 0; j < core.minimumSpan; ++j)
    {
        const auto position = p + j < L ? p + j : j;
        m = std::min (m, state.ring[(size_t) position]);
    }

    float k = core.kFloorRise;

    if (state.holdCounter > 0)
    {
        m = state.peakSmooth;
        --state.holdCounter;
        k = 1.0f;
    }

    if (state.floor > m)
        k = core.kFloorFall;

    state.floor = follow (state.floor, k, m);

    const auto u = std::max (state.levelA + tiny, std::min (state.floor * core.floorMargin, 1.0f));
    auto w = std::min (std::max (state.levelB / u, 0.0f), 1.0f);

    if (state.peakSmooth < core.gate)
        w = 0.0f;

    state.activity = follow (state.activity, w > state.activity ? core.kActivityRise : core.kActivityFall, w);

    auto c = 1.0f;

    for (int i = 0; i < core.activityPower; ++i)
        c *= state.activity;

    c = std::min (c * core.activityScale, 1.0f);

    auto D = 1.0f;

    if ((core.flags & 2) != 0)
        D = follow (state.smoothedActivity, core.kActivity, c);

    state.smoothedActivity = D;

    if (--state.ringIndex < 0)
        state.ringIndex = L;

    const auto G = D * (b > state.gatedLevel ? core.kLoudRise : core.kLoudFall);
    state.gatedLevel = std::max (follow (state.gatedLevel, G, b), tiny);

    auto e = 20.0f * std::log10 (state.gatedLevel) - core.offset - core.target;

    if (e > 0.0f)
        e *= core.slope;

    const auto g = std::clamp (-e, -core.maxGain, core.maxGain);

    if ((core.flags & 1) != 0)
    {
        const auto kg = D * core.kGain;
        state.smoothedGain = (1.0f - kg) * state.smoothedGain + kg * fromDecibels (g);
        state.gain = state.smoothedGain * core.postGain;
    }
    else
    {
        state.gain = core.postGain;
    }
}

void AutoGainCore::free (AutoGainState& state)
{
    state.frame = {};
    state.filtered = {};
    state.ring = {};
}
