#pragma once

#include "processors/ParameterRotary.h"

// The kinds of parameter knob: how the travel spreads over the range and how the value
// reads. Each kind replaces the three mapping operations of ParameterRotary and shows its
// own text from the start. All texts carry a decimal point whatever the user's locale.

/** Times: logarithmic travel, value text with two decimals. Needs a positive minimum; with
    minimum 0 (or an empty range) the dial stands at 0 and gives the minimum. */
class AttackRotary : public ParameterRotary
{
public:
    AttackRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    float toNormalised (float v) const override;
    float fromNormalised (float p) const override;
    juce::String getValueText() const override;

    /** log10 (maximum / minimum); 0 when the minimum is 0. */
    const float logRange;
};

/** Ratios: square-law travel, so the low end gets more of it. */
class RatioRotary : public ParameterRotary
{
public:
    RatioRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    float toNormalised (float v) const override;
    float fromNormalised (float p) const override;
};

/** Frequencies: square-law travel; two decimals on a range narrower than 10, else one. */
class FrequencyRotary : public RatioRotary
{
public:
    FrequencyRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    juce::String getValueText() const override;
};

/** Filter slopes: four detents (thirds of the travel), whole values. */
class SlopeRotary : public ParameterRotary
{
public:
    SlopeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    float fromNormalised (float p) const override;
    juce::String getValueText() const override;
};

/** A gate's range, shown as a negative level. The default travel puts its fine end at the
    top (square-root); the inverted one runs the other way. */
class GateRangeRotary : public ParameterRotary
{
public:
    GateRangeRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix, bool inverted);

    float toNormalised (float v) const override;
    float fromNormalised (float p) const override;
    juce::String getValueText() const override;

    /** The other travel; call updateFromValue after changing it. */
    bool inverted;
};

/** A fraction 0..1 shown as a whole percentage. */
class HysteresisRotary : public ParameterRotary
{
public:
    HysteresisRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    juce::String getValueText() const override;
};

/** A pan position 0..100: "C" in the middle, else the side and how far ("L: 60%"). Its dial
    draws the arc from twelve o'clock towards the side. */
class PanRotary : public ParameterRotary
{
public:
    explicit PanRotary (const juce::String& name);

    juce::String getValueText() const override;
    void paint (juce::Graphics&) override;
};
