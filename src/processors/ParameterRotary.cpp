#include "processors/ParameterRotary.h"

#include "model/ParameterProperty.h"
#include "ui/toolkit/fonts/FontFactory.h"

#include <cmath>

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
}

//==============================================================================
ParameterRotary::ParameterRotary (const juce::String& name, float minimumValue, float maximumValue,
                                  const juce::String& unitSuffix, int layout)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      minimum (minimumValue),
      maximum (maximumValue),
      suffix (unitSuffix),
      labelLayout (layout)
{
    setRange (0.0, 1.0, 0.01);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setFont (getFontWithPointHeight (16.0f, true));
    nameLabel.setJustificationType (labelLayout == labelsRight ? juce::Justification::topLeft : juce::Justification::centred);
    valueLabel.setFont (getFontWithPointHeight (16.0f, false));
    valueLabel.setJustificationType (labelLayout == labelsRight ? juce::Justification::centredLeft : juce::Justification::centred);

    addChildComponent (nameLabel);
    addChildComponent (valueLabel);
    nameLabel.setVisible (labelLayout != noLabels);
    valueLabel.setVisible (labelLayout != noLabels);

    valueConnection = value.changed.connect ([this] (float v) { updateFromValue (v); });
    updateFromValue (value.get());
}

ParameterRotary::~ParameterRotary()
{
    valueConnection.disconnect();
}

float ParameterRotary::toNormalised (float v) const
{
    const auto span = maximum - minimum;
    return span != 0.0f ? (v - minimum) / span : 0.0f;
}

float ParameterRotary::fromNormalised (float p) const
{
    return minimum + p * (maximum - minimum);
}

juce::String ParameterRotary::getValueText() const
{
    return VlSyncEffects::detail::formatFixed (value.get(), 3, 1) + suffix;
}

void ParameterRotary::updateFromValue (float newValue)
{
    auto p = toNormalised (newValue);

    if (! std::isfinite (p))
        p = std::isinf (p) && p > 0.0f ? 1.0f : 0.0f;

    setValue (juce::jlimit (0.0, 1.0, (double) p), juce::dontSendNotification);
    valueLabel.setText (getValueText(), juce::dontSendNotification);
    repaint();
}

void ParameterRotary::valueChanged()
{
    const auto v = fromNormalised ((float) getValue());

    // A position that gives the value already held (a knob without travel) stores nothing,
    // and the dial goes back to where that value stands. A NaN always counts as different.
    if (v == value.get())
        updateFromValue (v);
    else
        value.set (v);
}

//==============================================================================
void ParameterRotary::setBackgroundColour (juce::Colour c)
{
    backgroundColour = c;
    repaint();
}

void ParameterRotary::setKnobColour (juce::Colour c)
{
    knobColour = c;
    repaint();
}

void ParameterRotary::setValueColour (juce::Colour c)
{
    valueColour = c;
    repaint();
}

void ParameterRotary::setTrackColour (juce::Colour c)
{
    trackColour = c;
    repaint();
}

void ParameterRotary::setOwnedComponent (std::unique_ptr<juce::Drawable> drawable)
{
    ownedComponent = std::move (drawable);
    repaint();
}

//==============================================================================
void ParameterRotary::mouseDown (const juce::MouseEvent& e)
{
    // Also on a disabled knob, where the slider ignores the press: the pointer comes back on
    // release either way.
    juce::Slider::mouseDown (e);
    setMouseCursor (juce::MouseCursor::NoCursor);
    savedMousePosition = e.getScreenPosition();
}

void ParameterRotary::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    juce::Desktop::setMousePosition (savedMousePosition);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void ParameterRotary::enablementChanged()
{
    juce::Slider::enablementChanged();
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

//==============================================================================
juce::Rectangle<float> ParameterRotary::getKnobArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    switch (labelLayout)
    {
        case labelsRight: return { 0.0f, 0.0f, juce::jmin (w, h), h };
        case labelsBelow: return { 0.0f, 0.0f, w, juce::jmin (h, w) };
        default: return { 0.0f, 0.0f, w, h };
    }
}

void ParameterRotary::resized()
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<int> area;

    if (labelLayout == labelsRight)
    {
        const int k = juce::jmin (w, h + 5);
        area = { k, 0, w - k, h };
    }
    else if (labelLayout == labelsBelow)
    {
        const int k = juce::jmin (h, w);
        area = { 0, k, w, h - k };
    }
    else
    {
        area = getLocalBounds();
    }

    const int a = area.getHeight();
    const int gap = juce::jmin (a, 2);
    const int n = juce::jmin (a - gap, 25);
    const int v = juce::jmin (a - gap - n, 15);

    nameLabel.setBounds (area.getX(), area.getY() + gap, area.getWidth(), n);
    valueLabel.setBounds (area.getX(), area.getY() + gap + n, area.getWidth(), v);
}

void ParameterRotary::paint (juce::Graphics& g)
{
    const auto p = (float) getValue();
    paintDial (g, getKnobArea(), pi, pi + 2.0f * pi * p, 3.0f * pi * p);
}

void ParameterRotary::paintDial (juce::Graphics& g, juce::Rectangle<float> k, float arcStart, float arcEnd, float thumbAngle)
{
    const auto r = juce::jmin (k.getWidth(), k.getHeight()) / 2.0f;
    const auto t = juce::jmax (r / 6.0f, 3.0f);
    const auto ra = r - t / 2.0f;

    g.setColour (backgroundColour);
    g.fillEllipse (k);
    g.setColour (trackColour);
    g.fillEllipse (k);

    if (ra > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc (k.getCentreX(), k.getCentreY(), ra, ra, 0.0f, arcStart, arcEnd, true);
        g.setColour (valueColour);
        g.strokePath (arc, juce::PathStrokeType (t + 0.5f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    const juce::Rectangle<float> inner (k.getX() + t, k.getY() + t, juce::jmax (k.getWidth() - 2.0f * t, 0.0f),
                                        juce::jmax (k.getHeight() - 2.0f * t, 0.0f));
    g.setColour (knobColour);
    g.fillEllipse (inner);

    if (ownedComponent != nullptr)
    {
        const juce::Rectangle<float> thumb (inner.getX() + 1.0f, inner.getY() + 1.0f, juce::jmax (inner.getWidth() - 2.0f, 0.0f),
                                            juce::jmax (inner.getHeight() - 2.0f, 0.0f));
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (thumbAngle, k.getCentreX(), k.getCentreY()));
        ownedComponent->drawWithin (g, thumb, juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
ParameterRotaryWithHold::ParameterRotaryWithHold (const juce::String& name, float minimumValue, float maximumValue,
                                                  const juce::String& unitSuffix)
    : ParameterRotary (name, minimumValue, maximumValue, unitSuffix, labelsRight)
{
}

ParameterRotaryWithHold::~ParameterRotaryWithHold()
{
    stopTimer();
}

void ParameterRotaryWithHold::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    ParameterRotary::mouseDown (e);
    startTimer (holdMilliseconds);
}

void ParameterRotaryWithHold::mouseDrag (const juce::MouseEvent& e)
{
    if (! isVisible() || ! isEnabled())
        return;

    juce::Slider::mouseDrag (e);

    if (e.getDistanceFromDragStart() > dragTolerance)
        stopTimer();
}

void ParameterRotaryWithHold::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    ParameterRotary::mouseUp (e);
    stopTimer();
}

void ParameterRotaryWithHold::timerCallback()
{
    stopTimer();
    longPress();
}

//==============================================================================
ToggleWithHold::ToggleWithHold (std::unique_ptr<juce::Drawable> picture, int inset)
    : image (std::move (picture)),
      imageInset (inset)
{
    setClickingTogglesState (false);
}

ToggleWithHold::~ToggleWithHold()
{
    stopTimer();
}

std::unique_ptr<juce::Component> ToggleWithHold::create()
{
    return std::make_unique<ToggleWithHold> (nullptr, 0);
}

void ToggleWithHold::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    juce::ToggleButton::mouseDown (e);
    holdFired = false;
    startTimer (holdMilliseconds);
}

void ToggleWithHold::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    juce::ToggleButton::mouseUp (e);
    stopTimer();

    if (! holdFired)
        shortPress();
}

void ToggleWithHold::timerCallback()
{
    holdFired = true;
    stopTimer();
    longPress();
}

void ToggleWithHold::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto b = (float) borderThickness;

    g.setColour (getToggleState() ? onColour : juce::Colour (0xff000000));
    g.fillEllipse (0.0f, 0.0f, w, h);

    const auto ringW = juce::jmax (w - 2.0f * b, 0.0f), ringH = juce::jmax (h - 2.0f * b, 0.0f);
    g.setColour (juce::Colour (0xff414141));
    g.fillEllipse (b, b, ringW, ringH);

    const auto iw = juce::jmax (ringW - 2.0f, 0.0f), ih = juce::jmax (ringH - 2.0f, 0.0f);
    auto top = juce::Colour (0xff414141), bottom = juce::Colour (0xff0a0a0a);

    if (shouldDrawButtonAsDown)
    {
        const auto darken = [] (juce::Colour c) {
            return juce::Colour ((juce::uint8) (c.getRed() / 1.4f), (juce::uint8) (c.getGreen() / 1.4f),
                                 (juce::uint8) (c.getBlue() / 1.4f), c.getAlpha());
        };
        top = darken (top);
        bottom = darken (bottom);
    }

    g.setGradientFill (juce::ColourGradient (top, 0.0f, b + 1.0f, bottom, 0.0f, b + 1.0f + ih, false));
    g.fillEllipse (b + 1.0f, b + 1.0f, iw, ih);

    if (image != nullptr)
    {
        const auto s = iw * std::sqrt (2.0f) / 2.0f;
        const auto inset = (float) imageInset;
        const auto side = juce::jmax (s - 2.0f * inset, 0.0f);
        image->drawWithin (g, { b + 1.0f + inset + (iw - s) / 2.0f, b + 1.0f + inset + (ih - s) / 2.0f, side, side },
                           juce::RectanglePlacement::centred, 1.0f);
    }
}
