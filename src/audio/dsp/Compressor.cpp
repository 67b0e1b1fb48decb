#include "audio/dsp/Compressor.h"

#include <algorithm>
#include <cmath>

CompressorDspProcess::CompressorDspProcess()
    : FxBase ("Compressor")
{
    attack.setTime (0.0f);
    release.setTime (0.0f);

    addFxParameter<DecibelControlParameter> ("Threshold", threshold, 0.0f);
    addFxParameter<RatioParameter> (ratio);
    addFxParameter<AttackParameter> (attack);
    addFxParameter<ReleaseParameter> (release);
    addFxParameter<DecibelControlParameter> ("Gain", makeup, 0.0f);
    addFxParameter<CompressorKneeParameter> (knee);

    // Fades in from dry over the first 20 ms.
    bypassed.set (false);
}

void CompressorDspProcess::setSampleRate (double newSampleRate)
{
    if (newSampleRate == 0.0)
        return;

    FxBase::setSampleRate (newSampleRate);
    attack.setSampleRate ((float) newSampleRate);
    release.setSampleRate ((float) newSampleRate);
}

void CompressorDspProcess::setParameters (float thresholdDb, float newRatio, float attackSeconds,
                                          float releaseSeconds, float makeupDb, bool softKnee)
{
    setNormalisedParameters ((thresholdDb + 60.0f) / 60.0f,
                             std::sqrt ((newRatio - 1.0f) / 9.0f),
                             std::log10 (attackSeconds / 0.0001f) / std::log10 (100.0f),
                             std::log10 (releaseSeconds / 0.05f) / std::log10 (40.0f),
                             makeupDb / 25.0f,
                             softKnee ? 1.0f : 0.0f);
}

void CompressorDspProcess::setNormalisedParameters (float newThreshold, float newRatio, float newAttack,
                                                    float newRelease, float newMakeup, float newKnee)
{
    const auto& p = getParameters();
    const float values[] = { newThreshold, newRatio, newAttack, newRelease, newMakeup, newKnee };

    // Parameter 0 is the bypass.
    for (int i = 0; i < 6; ++i)
        p[i + 1]->setValue (values[i]);
}

void CompressorDspProcess::compress (float* samples, int numSamples)
{
    const auto a = attack.coefficient;
    const auto r = release.coefficient;
    const auto step = release.step;
    const auto slope = ratio.slope;
    const auto width = knee.kneeWidth;
    const auto thresholdDb = threshold.db;
    const auto makeupDb = makeup.db;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = samples[i];
        const auto amount = bypassAmount.advance();

        const auto level = gainToDecibels (std::abs (x));
        const auto over = std::min (std::max (level - thresholdDb, 0.0f), 100.0f);
        const auto reduction = (over < width ? over * over / width : over) * slope;

        if (envelope < reduction)
        {
            envelope = std::min ((1.0f - a) * envelope + a * reduction, reduction);
            hold = envelope;
        }
        else
        {
            envelope = (1.0f - r) * envelope + r * hold;
            hold = std::max (hold - step, 0.0f);
        }

        samples[i] = std::pow (10.0f, (makeupDb - envelope) / 20.0f) * x * (1.0f - amount) + x * amount;
    }
}

void CompressorMonoDspProcess::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (1, 1, newSampleRate, maximumBlockSize);
    CompressorDspProcess::prepareToPlay (newSampleRate, maximumBlockSize);
}

void CompressorMonoDspProcess::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumChannels() > 0)
        compress (buffer.getWritePointer (0), buffer.getNumSamples());
}
