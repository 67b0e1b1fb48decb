#include "ui/toolkit/widgets/SipButton.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

SipButton::SipButton() : juce::Button ({})
{
    setOpaque (false);
}

SipButton::~SipButton() = default;

void SipButton::setText (const juce::String& newText)
{
    text = newText;
    setDescription (text);
    repaint();
}

void SipButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto pressed = [shouldDrawButtonAsDown] (juce::Colour c) { return shouldDrawButtonAsDown ? darkenedColour (c) : c; };
    constexpr float lineThickness = 2.0f;

    // The outline's stroke stays inside the button.
    g.setColour (pressed (getColour (108)));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (lineThickness * 0.5f), 6.0f, lineThickness);

    g.setColour (pressed (getColour (64)));
    g.setFont (getFontWithPointHeight (16.0f, true));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

std::unique_ptr<SipButton> makeSipButton()
{
    return std::make_unique<SipButton>();
}
