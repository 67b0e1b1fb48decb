#pragma once

#include "audio/dsp/FxUtilities.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Parameters write a mapped value straight into a field of their effect, so the audio code
    reads plain floats. Each keeps its last normalised value for getValue. */
class FxParameter : public juce::AudioProcessorParameter
{
public:
    FxParameter (juce::String parameterName, std::function<void (float)> onChange);

    float getValue() const override { return value; }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName (int maximumStringLength) const override { return name.substring (0, maximumStringLength); }
    juce::String getLabel() const override { return {}; }
    float getValueForText (const juce::String&) const override { return 0.0f; }

private:
    juce::String name;
    std::function<void (float)> function;
    float value = 0.0f;
};

/** A level in dB: x in 0..1 maps to x x range + minimum. */
struct DecibelControl
{
    float normalised = 0.0f;
    float minimumDb = 0.0f;
    float rangeDb = 0.0f;
    float db = 0.0f;
    float linear = 1.0f;

    void set (float x)
    {
        normalised = x;
        db = x * rangeDb + minimumDb;
        linear = decibelsToGain (db);
    }
};

/** A ratio of 1 + 9x^2 (1:1 to 10:1), kept as the slope 1 - 1 / ratio. */
struct RatioControl
{
    float normalised = 0.0f;
    float slope = 0.0f;

    void set (float x)
    {
        normalised = x;
        slope = 1.0f - 1.0f / (9.0f * x * x + 1.0f);
    }
};

struct KneeControl
{
    bool softKnee = false;
    float kneeWidth = 1.0f;

    void set (float x)
    {
        softKnee = x > 0.5f;
        kneeWidth = softKnee ? 10.0f : 1.0f;
    }
};

class DecibelControlParameter : public FxParameter
{
public:
    DecibelControlParameter (juce::String parameterName, DecibelControl& target, float defaultValue);
    float getDefaultValue() const override { return defaultNormalised; }

private:
    float defaultNormalised;
};

class RatioParameter : public FxParameter
{
public:
    explicit RatioParameter (RatioControl& target);
};

class AttackParameter : public FxParameter
{
public:
    explicit AttackParameter (AttackSmoothing& target);
};

class ReleaseParameter : public FxParameter
{
public:
    explicit ReleaseParameter (ReleaseSmoothing& target);
};

class CompressorKneeParameter : public FxParameter
{
public:
    explicit CompressorKneeParameter (KneeControl& target);
};
