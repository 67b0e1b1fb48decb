#include "audio/dsp/FxParameters.h"

FxParameter::FxParameter (juce::String parameterName, std::function<void (float)> onChange)
    : name (std::move (parameterName)), function (std::move (onChange))
{
}

void FxParameter::setValue (float newValue)
{
    value = newValue;

    if (function)
        function (newValue);
}

DecibelControlParameter::DecibelControlParameter (juce::String parameterName, DecibelControl& target, float defaultValue)
    : FxParameter (std::move (parameterName), [&target] (float x) { target.set (x); }),
      defaultNormalised (defaultValue)
{
}

RatioParameter::RatioParameter (RatioControl& target)
    : FxParameter ("Ratio", [&target] (float x) { target.set (x); })
{
}

AttackParameter::AttackParameter (AttackSmoothing& target)
    : FxParameter ("Attack", [&target] (float x) { target.setTime (x); })
{
}

ReleaseParameter::ReleaseParameter (ReleaseSmoothing& target)
    : FxParameter ("Release", [&target] (float x) { target.setTime (x); })
{
}

CompressorKneeParameter::CompressorKneeParameter (KneeControl& target)
    : FxParameter ("Knee", [&target] (float x) { target.set (x); })
{
}
