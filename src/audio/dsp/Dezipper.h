#pragma once

#include "core/Property_Base.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>

/** One sample rate for every dezipper in the program, 48000 at start: preparing any effect
    sets it for all. Effects are prepared on several threads (one per exporter), so the value
    is the locking kind. */
Property_Base<std::recursive_mutex, double>& sharedDezipperRate();

/** A one-pole gain smoother of about 20 ms, used for click-free bypass crossfades.

    The coefficient pair {b, 1 - b} is exchanged as one 64-bit value so that the audio thread
    never sees half of a new pair. */
class DezipperControlBase
{
public:
    DezipperControlBase();
    virtual ~DezipperControlBase() = default;

    /** Multiplies two channels by the ramping gain. */
    virtual void processStereo (const float* in1, const float* in2, float* out1, float* out2, int numSamples);

    /** Multiplies one channel by the ramping gain. */
    virtual void processMono (const float* in, float* out, int numSamples);

    /** Recomputes the coefficients for fs and makes it the shared rate. */
    void setSampleRate (double fs);

    /** Advances the gain by one sample toward the target and returns it. */
    float advance()
    {
        const auto [b, oneMinusB] = loadCoefficients();
        return advance (b, oneMinusB, target.value);
    }

    float getCurrent() const { return current; }
    bool isRamping() const { return current != target.value; }

    /** Divides the rate in the coefficient formula. */
    Property<int> divisor { 1 };

    /** The gain to reach. */
    Property<float> target { 0.0f };

    /** The gain reached so far. */
    float current = 0.0f;

    /** Smoothing time in seconds. */
    double time = 0.02;

    struct Coefficients
    {
        float b;
        float oneMinusB;
    };

    Coefficients loadCoefficients() const;

private:
    float advance (float b, float oneMinusB, float goal)
    {
        const auto next = oneMinusB * current + b * goal;

        // A float one-pole stalls short of its goal once a step rounds to nothing: snap then.
        current = (next == current || std::abs (next - goal) < 1.0e-6f) ? goal : next;

        return current;
    }

    void storeCoefficients (float b);

    std::atomic<std::uint64_t> coefficients { 0 };
};

class FxDezipperControl : public DezipperControlBase
{
};
