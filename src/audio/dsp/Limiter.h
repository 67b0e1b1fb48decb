#pragma once

#include "audio/dsp/FxUtilities.h"
#include "core/Property_Base.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** A look-ahead peak limiter working in place: the audio leaves 32 samples late, and the gain
    is lowered as soon as a peak enters, so it is already down when the peak leaves. */
class Limiter
{
public:
    /** Every field normalised to 0..1. */
    struct Params
    {
        /** x 24 - 12 dB: shifts where limiting starts (0 dB by default). */
        float threshold = 0.5f;
        /** x 20 - 20 dB: the output ceiling (0 dB by default). */
        float ceiling = 1.0f;
        /** 100^x x 0.1 ms. */
        float attack = 0.0f;
        /** 40^x x 50 ms. */
        float release = 0.0f;

        bool operator== (const Params&) const = default;
    };

    static constexpr int delaySamples = 32;
    static constexpr int ringSize = 64;

    Limiter();

    Property<Params> params;
    Property<double> sampleRate { 0.0 };
    Property<std::uint64_t> numChannels { 0 };

    /** Limits the buffer in place; it must not have more channels than numChannels. */
    void process (juce::AudioBuffer<float>& buffer);

    /** The gain the limiter would apply for a peak of this magnitude (advances the envelope). */
    float gainForPeak (float peak);

    float getThresholdDb() const { return thresholdDb; }
    float getCeilingDb() const { return ceilingDb; }
    const AttackSmoothing& getAttack() const { return attackSmoothing; }
    const ReleaseSmoothing& getRelease() const { return releaseSmoothing; }
    float getEnvelope() const { return envelope; }

private:
    void setParams (const Params& p);
    void setSampleRate (double rate);
    void setNumChannels (std::uint64_t n);

    float thresholdDb = 0.0f;
    AttackSmoothing attackSmoothing;
    ReleaseSmoothing releaseSmoothing { 1 };
    float ceilingDb = 0.0f;

    float envelope = 0.0f;
    float slowEnvelope = 0.0f;
    float hold = 0.0f;
    std::uint8_t writeIndex = 0;

    // Caches: the peak below which the overshoot is 0, and the gain of the last envelope.
    float noOvershootBelow = 0.0f;
    float gainEnvelope = 0.0f;
    float gain = 1.0f;

    std::vector<std::unique_ptr<std::array<float, ringSize>>> delayLines;

    JUCE_DECLARE_NON_COPYABLE (Limiter)
};
