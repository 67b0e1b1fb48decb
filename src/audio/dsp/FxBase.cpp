#include "audio/dsp/FxBase.h"

FxBase::FxBase (juce::String effectName)
    : name (std::move (effectName))
{
    addFxParameter<FxParameter> ("Bypass", [this] (float value) {
        bypassed.set (value > 0.5f);
    });
}

FxBase::~FxBase() = default;

void FxBase::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    setSampleRate (newSampleRate);
    setBlockSize (maximumBlockSize);
}

void FxBase::setSampleRate (double newSampleRate)
{
    if (newSampleRate != 0.0)
        bypassAmount.setSampleRate (newSampleRate);
}

juce::AudioProcessorParameter* FxBase::getBypassParameter() const
{
    return getParameters()[0];
}
