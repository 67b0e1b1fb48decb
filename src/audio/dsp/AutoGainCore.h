#pragma once

#include <vector>

/** The parameter block of the speech gain control. Times are in milliseconds, levels in dB. */
struct AutoGainParams
{
    int flags = 3;   // bit 0: smooth the output gain; bit 1: smooth the speech activity
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    float peakTime = 40.0f;
    float levelFallTime = 40.0f;
    float levelRiseTime = 200.0f;
    float fastFallTime = 25.0f;
    float fastRiseTime = 32.0f;
    float floorFallTime = 100.0f;
    float floorRiseTime = 1000.0f;
    float floorMarginDb = 10.0f;
    float activityScale = 1.6f;
    float activityPower = 2.0f;
    float gateLevelDb = -80.0f;
    float activityRiseTime = 100.0f;
    float activityFallTime = 100.0f;
    float activitySmoothingTime = 250.0f;
    float targetLevelDb = -20.0f;
    float targetOffsetDb = 15.0f;
    float gainLimitDb = 30.0f;
    float loudRiseTime = 40.0f;
    float loudFallTime = 105.0f;
    float reductionSlope = 0.17f;
    float gainSmoothingTime = 0.0f;
};

struct Biquad
{
    float b0, b1, b2, a1, a2;
};

struct BiquadState
{
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

/** The runtime state of the gain control. */
struct AutoGainState
{
    float gain = 1.0f;
    std::vector<float> frame;
    std::vector<float> filtered;
    float peak = 0.0f;
    int count = 0;
    bool ready = false;
    BiquadState lowPassState, highPassState;
    float peakSmooth = 0.0f;
    int holdCounter = 0;
    float levelA = 0.0f;
    float levelB = 0.0f;
    float floor = 0.0f;
    float activity = 0.0f;
    float smoothedActivity = 0.0f;
    int ringIndex = 0;
    std::vector<float> ring;
    float gatedLevel = 0.0f;
    float smoothedGain = 1.0f;
};

/** A slow automatic gain control for speech, in plain functions over a parameter block.
    Frames are filtered to a speech band whose peak drives a level detector; once per update
    period the gain moves so the speech peak level settles near target + offset dBFS, while a
    floor tracker and an activity estimate hold it still during pauses. The band filters are
    fixed for 48000 Hz, so no other rate is accepted. */
struct AutoGainCore
{
    enum Result
    {
        ok = 0,
        outOfMemory = -2,
        invalidSize = -3,
        unsupportedRate = -7
    };

    double sampleRate = 0.0;
    int frameSize = 0;
    int updateSize = 0;
    int framesPerUpdate = 0;
    int flags = 0;
    float preGain = 1.0f, postGain = 1.0f;

    float kPeak = 1.0f, kLevelFall = 1.0f, kLevelRise = 1.0f, kFastFall = 1.0f, kFastRise = 1.0f;
    float kFloorFall = 1.0f, kFloorRise = 1.0f, floorMargin = 1.0f, activityScale = 1.0f;
    int activityPower = 1;
    float gate = 0.0f, kActivityRise = 1.0f, kActivityFall = 1.0f, kActivity = 1.0f;
    float target = 0.0f, offset = 0.0f, maxGain = 0.0f, kLoudRise = 1.0f, kLoudFall = 1.0f;
    float slope = 0.0f, kGain = 1.0f;

    Biquad lowPass {}, highPass {};
    int holdCount = 0;
    int ringLength = 1;
    int minimumSpan = 0;

    static void setDefaults (AutoGainParams& params);
    static int configure (AutoGainCore& core, AutoGainState& state, const AutoGainParams& params,
                          double sampleRate, int frameSize, int updateSize);
    static void reset (const AutoGainCore& core, AutoGainState& state);
    static void processFrame (const AutoGainCore& core, AutoGainState& state, const float* input, float* output);
    static void updateGain (const AutoGainCore& core, AutoGainState& state);
    static void free (AutoGainState& state);
};
