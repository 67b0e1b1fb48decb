#include "processors/RotaryKinds.h"

#include "model/ParameterProperty.h"

#include <cmath>

namespace
{
    using VlSyncEffects::detail::formatFixed;
    using VlSyncEffects::detail::formatInt;

    constexpr float rotaryPi = juce::MathConstants<float>::pi;

    /** (v - lo) / (hi - lo), 0 for an empty range. */
    float linearShare (float v, float lo, float hi)
    {
        return hi != lo ? (v - lo) / (hi - lo) : 0.0f;
    }

    /** Halves away from zero. */
    float roundedWhole (float x)
    {
        return std::round (x);
    }

    /** printf's "%d" of a value truncated toward zero, for values a knob can hold. */
    int truncated (double x)
    {
        return std::isfinite (x) ? (int) juce::jlimit (-2.0e9, 2.0e9, x) : 0;
    }
}

//==============================================================================
AttackRotary::AttackRotary (const juce::String& name, float lo, float hi, const juce::String& unit)
    : ParameterRotary (name, lo, hi, unit, labelsRight),
      logRange (lo != 0.0f ? std::log10 (hi / lo) : 0.0f)
{
    updateFromValue (value.get());
}

float AttackRotary::toNormalised (float v) const
{
    // An empty range, or minimum 0, has no travel to place a value on.
    if (logRange == 0.0f || ! std::isfinite (logRange))
        return 0.0f;

    return std::log10 (v / minimum) / logRange;
}

float AttackRotary::fromNormalised (float p) const
{
    if (! std::isfinite (logRange))
        return minimum;

    return minimum * std::pow (10.0f, p * logRange);
}

juce::String AttackRotary::getValueText() const
{
    return formatFixed (value.get(), 3, 2) + suffix;
}

//==============================================================================
RatioRotary::RatioRotary (const juce::String& name, float lo, float hi, const juce::String& unit)
    : ParameterRotary (name, lo, hi, unit, labelsRight)
{
    updateFromValue (value.get());
}

float RatioRotary::toNormalised (float v) const
{
    return std::sqrt (linearShare (v, minimum, maximum));
}

float RatioRotary::fromNormalised (float p) const
{
    return minimum + (maximum - minimum) * p * p;
}

//==============================================================================
FrequencyRotary::FrequencyRotary (const juce::String& name, float lo, float hi, const juce::String& unit)
    : RatioRotary (name, lo, hi, unit)
{
    updateFromValue (value.get());
}

juce::String FrequencyRotary::getValueText() const
{
    return formatFixed (value.get(), 0, maximum - minimum < 10.0f ? 2 : 1) + suffix;
}

//==============================================================================
SlopeRotary::SlopeRotary (const juce::String& name, float lo, float hi, const juce::String& unit)
    : ParameterRotary (name, lo, hi, unit, labelsRight)
{
    setRange (0.0, 1.0, (double) 0.333333f);
    updateFromValue (value.get());
}

float SlopeRotary::fromNormalised (float p) const
{
    return roundedWhole (minimum + p * (maximum - minimum));
}

juce::String SlopeRotary::getValueText() const
{
    return formatInt (truncated (value.get())) + suffix;
}

//==============================================================================
GateRangeRotary::GateRangeRotary (const juce::String& name, float lo, float hi, const juce::String& unit, bool invertedTravel)
    : ParameterRotary (name, lo, hi, unit, labelsRight),
      inverted (invertedTravel)
{
    updateFromValue (value.get());
}

float GateRangeRotary::toNormalised (float v) const
{
    const auto a = linearShare (v, minimum, maximum);
    return inverted ? 1.0f - std::sqrt (a) : a * a;
}

float GateRangeRotary::fromNormalised (float p) const
{
    const auto t = inverted ? (1.0f - p) * (1.0f - p) : std::sqrt (p);
    return roundedWhole (minimum + (maximum - minimum) * t);
}

juce::String GateRangeRotary::getValueText() const
{
    const auto v = value.get();

    // The non-inverted text counts down from 100 itself: every use of it has the range 0..100.
    if (inverted)
        return (v == 0.0f ? formatFixed (0.0, 3, 1) : "-" + formatFixed (v, 3, 1)) + suffix;

    return (v == 100.0f ? formatFixed (0.0, 3, 1) : "-" + formatFixed (100.0 - (double) v, 3, 1)) + suffix;
}

//==============================================================================
HysteresisRotary::HysteresisRotary (const juce::String& name, float lo, float hi, const juce::String& unit)
    : ParameterRotary (name, lo, hi, unit, labelsRight)
{
    updateFromValue (value.get());
}

juce::String HysteresisRotary::getValueText() const
{
    return formatInt (truncated ((double) value.get() * 100.0)) + "%";
}

//==============================================================================
PanRotary::PanRotary (const juce::String& name)
    : ParameterRotary (name, 0.0f, 100.0f, {}, labelsBelow)
{
    updateFromValue (value.get());
}

juce::String PanRotary::getValueText() const
{
    const auto share = toNormalised (value.get()) * 100.0f;
    const int x = std::isfinite (share) ? (int) std::lround (juce::jlimit (-1.0e6f, 1.0e6f, share)) : 50;

    if (x == 50)
        return "C";

    const int e = 2 * x - 100;
    return e < 0 ? "L: " + formatInt (-e) + "%" : "R: " + formatInt (e) + "%";
}

void PanRotary::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto d = juce::jmin (53.0f, w);
    const auto x0 = (w - d) / 2.0f, y0 = (juce::jmin (w, h) - d) / 2.0f;

    g.setColour (backgroundColour);
    g.fillEllipse (x0, y0, d, d);
    g.setColour (trackColour);
    g.fillEllipse (x0, y0, d, d);

    const auto s = juce::jmax (d / 2.0f / 6.0f, 3.0f);
    const auto r = d / 2.0f - s / 2.0f;
    const auto p = (float) getValue();
    const auto cx = x0 + d / 2.0f, cy = y0 + d / 2.0f;

    if (r > 0.0f && p != 0.5f)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, r, r, 0.0f, 0.0f, 2.0f * rotaryPi * (p - 0.5f), true);
        g.setColour (valueColour);
        g.strokePath (arc, juce::PathStrokeType (s + 0.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    const auto u = juce::jmax (d - 2.0f * s, 0.0f);
    g.setColour (knobColour);
    g.fillEllipse (x0 + s, y0 + s, u, u);

    if (ownedComponent != nullptr)
    {
        const auto a = juce::jmax (u - 2.0f, 0.0f);
        const juce::Rectangle<float> thumb (x0 + s + 1.0f, y0 + s + 1.0f, a, a);
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (3.0f * rotaryPi * (p - 0.5f), thumb.getCentreX(), thumb.getCentreY()));
        ownedComponent->drawWithin (g, thumb, juce::RectanglePlacement::centred, 1.0f);
    }
}
