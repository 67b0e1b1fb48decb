#include "wireless/WirelessConfirmationLookAndFeel.h"

#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"

namespace
{
    const juce::Identifier warningBandKey { "warningBand" };
}

WirelessConfirmationLookAndFeel::WirelessConfirmationLookAndFeel()
    : AlertWindowLookAndFeel (WirelessIcons::load ("warning"), warningWidth, warningHeight)
{
}

WirelessConfirmationLookAndFeel::~WirelessConfirmationLookAndFeel() = default;

juce::AlertWindow* WirelessConfirmationLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                                       const juce::String& button1, const juce::String& button2,
                                                                       const juce::String& button3, juce::MessageBoxIconType iconType,
                                                                       int numButtons, juce::Component* associatedComponent)
{
    auto* window = AlertWindowLookAndFeel::createAlertWindow (title, message, button1, button2, button3, iconType, numButtons,
                                                              associatedComponent);

    // JUCE lays the text out from the top: the window grows by the warning's band, and what
    // it placed moves down by as much.
    window->setSize (window->getWidth(), window->getHeight() + warningBand);

    for (auto* child : window->getChildren())
    {
        if (child == getIcon())
            child->setBounds (getIconBounds (window->getWidth(), window->getHeight(), warningWidth, warningHeight));
        else
            child->setTopLeftPosition (child->getPosition().translated (0, warningBand));
    }

    window->getProperties().set (warningBandKey, warningBand);

    return window;
}

void WirelessConfirmationLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                                    juce::TextLayout& textLayout)
{
    const auto band = (int) alert.getProperties().getWithDefault (warningBandKey, 0);
    AlertWindowLookAndFeel::drawAlertBox (g, alert, textArea.translated (0, band), textLayout);
}

juce::Array<int> WirelessConfirmationLookAndFeel::getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>& buttons)
{
    juce::Array<int> widths;

    for (auto* button : buttons)
    {
        const auto text = button->getButtonText();
        auto fill = juce::Colour();

        if (text == juce::translate ("Cancel"))
            fill = juce::Colour (cancelColour);
        else if (text == juce::translate ("Continue"))
            fill = getColour (43);

        if (! fill.isTransparent())
        {
            button->setColour (juce::TextButton::buttonColourId, fill);
            button->setColour (juce::TextButton::buttonOnColourId, fill);
            button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
            button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        }

        widths.add (buttonWidth);
    }

    return widths;
}

int WirelessConfirmationLookAndFeel::getAlertWindowButtonHeight()
{
    return CorvaneLookAndFeel::getAlertWindowButtonHeight();
}

juce::Font WirelessConfirmationLookAndFeel::getAlertWindowMessageFont()
{
    return CorvaneLookAndFeel::getAlertWindowMessageFont();
}
