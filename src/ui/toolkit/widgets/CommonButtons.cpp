#include "ui/toolkit/widgets/CommonButtons.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, float height)
    {
        return juce::ColourGradient (top, 0.0f, 0.0f, bottom, 0.0f, height, false);
    }

    juce::AttributedString makeText (const juce::String& s, const juce::Font& font, juce::Colour colour)
    {
        juce::AttributedString text;
        text.append (s, font, colour);
        return text;
    }
}

//==============================================================================
BasicVLButton::BasicVLButton (const juce::String& s, juce::Colour top, juce::Colour bottom)
    : BasicVLButton (s, 16.0f, false, getColour (64), top, bottom)
{
}

BasicVLButton::BasicVLButton (const juce::String& s, float pointHeight, bool bold, juce::Colour textColour,
                              juce::Colour top, juce::Colour bottom)
    : juce::Button ({}),
      topColour (top),
      bottomColour (bottom),
      text (makeText (s, getFontWithPointHeight (pointHeight, bold), textColour))
{
    setOpaque (false);
}

BasicVLButton::~BasicVLButton() = default;

void BasicVLButton::setText (const juce::String& s, float pointHeight, juce::Colour textColour)
{
    text = makeText (s, getFontWithPointHeight (pointHeight, false), textColour);
    repaint();
}

void BasicVLButton::setTextColour (juce::Colour colour)
{
    text.setColour (colour);
    repaint();
}

void BasicVLButton::setGradientColours (juce::Colour top, juce::Colour bottom)
{
    topColour = top;
    bottomColour = bottom;
    repaint();
}

void BasicVLButton::paintPlate (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (verticalGradient (topColour, bottomColour, bounds.getHeight()));
    g.fillRoundedRectangle (bounds, cornerSize);
}

void BasicVLButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    paintPlate (g);

    const auto bounds = getLocalBounds().toFloat();
    text.setJustification (juce::Justification::centred);
    text.draw (g, bounds);

    // Drawn last, so the text darkens with the plate.
    if (shouldDrawButtonAsDown)
    {
        g.setColour (getColour (0).withAlpha ((juce::uint8) 76));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

//==============================================================================
DrawableVLButton::DrawableVLButton (std::unique_ptr<juce::Drawable> i, juce::Colour top, juce::Colour bottom)
    : BasicVLButton ({}, top, bottom),
      icon (std::move (i))
{
}

DrawableVLButton::~DrawableVLButton() = default;

juce::Rectangle<float> DrawableVLButton::getIconArea() const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto size = juce::jmin (w, h) * iconProportion;
    return { (w - size) / 2.0f, (h - size) / 2.0f, size, size };
}

void DrawableVLButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    paintPlate (g);

    if (icon != nullptr)
        icon->drawWithin (g, getIconArea(), juce::RectanglePlacement::centred, shouldDrawButtonAsDown ? 0.4f : 1.0f);
}

//==============================================================================
TextButtonWithGradient::TextButtonWithGradient (const juce::String& name)
    : juce::TextButton (name),
      topColour (getColour (2)),
      bottomColour (getColour (2))
{
    topColour.changed.connect ([this] (juce::Colour) { repaint(); });
    bottomColour.changed.connect ([this] (juce::Colour) { repaint(); });
}

TextButtonWithGradient::~TextButtonWithGradient() = default;

void TextButtonWithGradient::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (topColour.value == bottomColour.value)
        g.setColour (topColour.value);
    else
        g.setGradientFill (verticalGradient (topColour.value, bottomColour.value, bounds.getHeight()));

    g.fillRoundedRectangle (bounds, 10.0f);

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
OnOffButton::OnOffButton (Property<bool>& state)
    : juce::Button ({}),
      onState (state)
{
    setOpaque (false);
    setToggleState (false, juce::dontSendNotification);

    label.setFont (getFontWithPointHeight (textPointHeight, false));
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setInterceptsMouseClicks (false, true);
    addAndMakeVisible (label);

    setOnGradient (6);

    onStateConnection = onState.changed.connect ([this] (bool on) { updateText (on); });
    updateText (onState.value);
}

OnOffButton::~OnOffButton() = default;

void OnOffButton::setOnGradient (int id)
{
    gradientId = id;
    onGradient = makeColourGradient (getGradientColours (id), getLocalBounds().toFloat(), false);
    usesYellow = (id == 15);
    updateText (onState.value);
    repaint();
}

void OnOffButton::setOnColour (juce::Colour colour)
{
    onGradient = verticalGradient (colour, darkenedColour (colour), (float) getHeight());
    usesYellow = (colour == juce::Colour (0xffffe600u));
    updateText (onState.value);
    repaint();
}

void OnOffButton::updateText (bool on)
{
    label.setText (juce::translate (on ? "ON" : "OFF"), juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, getColour (on && usesYellow ? 65 : 64));
    resized();
}

void OnOffButton::resized()
{
    label.setBounds (getLocalBounds());
}

void OnOffButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();

    if (onState.value)
        g.setGradientFill (onGradient);
    else
        g.setGradientFill (makeColourGradient (getGradientColours (2), bounds, false));

    g.fillRoundedRectangle (bounds, cornerSize);

    if (shouldDrawButtonAsDown)
    {
        g.setColour (getColour (0).withAlpha ((juce::uint8) 51));
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

//==============================================================================
PlusMinusButton::PlusMinusButton (int kind)
    : juce::Button ({}),
      plateColour (getColour (2))
{
    if (kind == plus)
    {
        // The picture is black, as the pages that tint it want it; on the dark plate it is
        // white, like the minus beside it.
        icon = VelmaroResources::createDrawable ("toolkit/plus.svg");

        if (icon != nullptr)
            icon->replaceColour (juce::Colours::black, juce::Colours::white);
    }
    else if (kind == minus)
        icon = VelmaroResources::createDrawable ("toolkit/minus.svg");

    setOpaque (false);
}

PlusMinusButton::~PlusMinusButton() = default;

void PlusMinusButton::setIconInsetFactor (float factor)
{
    iconInsetFactor = factor;
    resized();
    repaint();
}

void PlusMinusButton::setCornerSize (float size)
{
    cornerSize = size;
    repaint();
}

void PlusMinusButton::setPlateColour (juce::Colour colour)
{
    plateColour = colour;
    repaint();
}

void PlusMinusButton::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    const auto inset = 0.5f * iconInsetFactor * juce::jmin (bounds.getWidth(), bounds.getHeight());
    iconArea = bounds.reduced (inset);
}

void PlusMinusButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    g.setColour (shouldDrawButtonAsDown ? darkenedColour (plateColour) : plateColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);

    if (icon != nullptr)
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred, shouldDrawButtonAsDown ? 0.4f : 1.0f);
}

//==============================================================================
BackArrowButton::BackArrowButton() : juce::Button ({})
{
    setOpaque (false);
}

BackArrowButton::~BackArrowButton() = default;

juce::Path BackArrowButton::createChevron (float height)
{
    const juce::Point<float> tip (10.0f, height / 2.0f);
    juce::Path path;

    for (auto angle : { juce::MathConstants<float>::pi / 4.0f, 3.0f * juce::MathConstants<float>::pi / 4.0f })
        path.addLineSegment ({ tip, tip.getPointOnCircumference (12.5f, angle) }, 2.5f);

    return path;
}

void BackArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto plate = getColour (125);
    g.setColour (shouldDrawButtonAsDown ? lightenedColour (plate) : plate);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    const auto arrow = getColour (126);
    g.setColour (shouldDrawButtonAsDown ? darkenedColour (arrow) : arrow);
    g.fillPath (createChevron ((float) getHeight()));
}

//==============================================================================
CloseWindowButton::CloseWindowButton() : juce::Button ({})
{
    setOpaque (false);
}

CloseWindowButton::~CloseWindowButton() = default;

juce::Colour CloseWindowButton::getPlateColour (bool isDown) const
{
    const auto colour = getColour (125);
    return (! isEnabled() || isDown) ? colour.withAlpha ((juce::uint8) 178) : colour;
}

void CloseWindowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (getPlateColour (shouldDrawButtonAsDown));
    g.fillRoundedRectangle (bounds, 10.0f);

    const auto c = bounds.getCentre();
    const auto d = 3.7f;
    juce::Path cross;
    cross.addLineSegment ({ c.x - d, c.y - d, c.x + d, c.y + d }, 1.5f);
    cross.addLineSegment ({ c.x - d, c.y + d, c.x + d, c.y - d }, 1.5f);

    g.setColour (getColour (126));
    g.fillPath (cross);
}
