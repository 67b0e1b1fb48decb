#pragma once

#include "audio/dsp/FxBase.h"

/** A feed-forward compressor with a dB-domain envelope. */
class CompressorDspProcess : public FxBase
{
public:
    CompressorDspProcess();

    void setSampleRate (double newSampleRate) override;

    /** Sets the six parameters through their normalised values. */
    void setParameters (float thresholdDb, float ratio, float attackSeconds, float releaseSeconds,
                        float makeupDb, bool softKnee);
    void setNormalisedParameters (float threshold, float ratio, float attack, float release,
                                  float makeup, float knee);

    /** Gain reduction in dB. */
    float getEnvelope() const { return envelope; }
    const DecibelControl& getThreshold() const { return threshold; }
    const DecibelControl& getMakeup() const { return makeup; }
    const RatioControl& getRatio() const { return ratio; }
    const AttackSmoothing& getAttack() const { return attack; }
    const ReleaseSmoothing& getRelease() const { return release; }
    const KneeControl& getKnee() const { return knee; }

protected:
    /** Compresses one channel in place. */
    void compress (float* samples, int numSamples);

private:
    DecibelControl threshold { 0.0f, -60.0f, 60.0f, -60.0f, 0.001f };
    AttackSmoothing attack;
    ReleaseSmoothing release { 2 };
    DecibelControl makeup { 0.0f, 0.0f, 25.0f, 0.0f, 1.0f };
    RatioControl ratio;
    float envelope = 0.0f;
    KneeControl knee;
    float hold = 0.0f;
};

/** The compressor on one channel: channel 0 of a block is compressed, the others pass. */
class CompressorMonoDspProcess : public CompressorDspProcess
{
public:
    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using FxBase::processBlock;
};
