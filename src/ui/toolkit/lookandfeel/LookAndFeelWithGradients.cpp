#include "ui/toolkit/lookandfeel/LookAndFeelWithGradients.h"

#include "ui/toolkit/lookandfeel/CorvaneStyles.h"

LookAndFeelWithGradients::LookAndFeelWithGradients() = default;
LookAndFeelWithGradients::~LookAndFeelWithGradients() = default;

void LookAndFeelWithGradients::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto on = button.getToggleState();
    const auto& properties = button.getProperties();
    const auto& top = properties[on ? CorvaneStyles::gradientTopOnKey : CorvaneStyles::gradientTopOffKey];
    const auto& bottom = properties[on ? CorvaneStyles::gradientBottomOnKey : CorvaneStyles::gradientBottomOffKey];

    // A missing colour reads as void, which is false; so does a stored 0.
    if (! (bool) top || ! (bool) bottom)
    {
        CorvaneLookAndFeel::drawButtonBackground (g, button, backgroundColour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
        return;
    }

    const auto height = (float) button.getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour ((juce::uint32) (juce::int64) top), 0.0f, 0.0f,
                                             juce::Colour ((juce::uint32) (juce::int64) bottom), 0.0f, height, false));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), height, 4.0f);
}

void LookAndFeelWithGradients::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);

    if (! button.isEnabled())
        colour = colour.withAlpha ((juce::uint8) 128);

    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 1.0f);
}
