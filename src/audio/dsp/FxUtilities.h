#pragma once

/** Small conversions shared by the program's own effects. Everything is single precision. */

/** Gains below this floor read as -100 dB. */
constexpr float gainFloor = 1.0e-5f;

/** 20 log10 (gain), or -100 below the gain floor. */
float gainToDecibels (float gain);

/** dB to a linear gain, 10^(dB / 20). */
float decibelsToGain (float decibels);

/** A normalised attack time t (0..1) maps to 100^t x 0.1 ms (0.1 ms to 10 ms); the one-pole
    coefficient is 8 / (time x rate), at most 1. */
struct AttackSmoothing
{
    float sampleRate = 48000.0f;
    float coefficient = 1.0f;
    float attack = 0.0f;

    void setTime (float normalisedTime);
    void setSampleRate (float newRate);

    static double timeInSeconds (float normalisedTime);
};

/** A normalised release time t (0..1) maps to 40^t x 50 ms (50 ms to 2 s), n samples long.
    Three shapes: mode 0 gives coefficient 6 / n and step 24 / n; mode 1 coefficient 0.5 and
    step 7 / n; mode 2 coefficient 1 - 10^(-2 / n) and step 0.01. A new rate is only stored:
    the values follow at the next update. */
struct ReleaseSmoothing
{
    explicit ReleaseSmoothing (int shape = 0) : mode (shape) {}

    int mode = 0;
    float sampleRate = 48000.0f;
    float release = 0.0f;
    float coefficient = 0.0f;
    float step = 0.0f;

    void setTime (float normalisedTime)
    {
        release = normalisedTime;
        update();
    }
    void setSampleRate (float newRate) { sampleRate = newRate; }
    void update();

    float lengthInSamples() const;
};
