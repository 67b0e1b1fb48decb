#include "wireless/WirelessConfirmationLookAndFeel.h"

#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"

namespace
{
    const juce::Identifier warningBandKey { "warningBand" };
}

WirelessConfirmationLookAndFeel::WirelessConfirmationLookAndFeel() : warning (WirelessIcons::load ("warning"))
{
    warning->setSize (warningWidth, warningHeight);
}

WirelessConfirmationLookAndFeel::~WirelessConfirmationLookAndFeel()
{
    warning.reset();
}

juce::AlertWindow* WirelessConfirmationLookAndFeel::createAlertWindow (const juce::String& title, const juce::String& message,
                                                                       const juce::String& button1, const juce::String& button2,
                                                                       const juce::String&, juce::MessageBoxIconType iconType, int numButtons,
                                                                       juce::Component* associatedComponent)
{
    auto window = AlertWindowLookAndFeel::createIconAlertWindow (title, message, button1, button2, iconType, numButtons,
                                                                 associatedComponent, warning.get());

    // JUCE lays the text out from the top: the window grows by the warning's band, and what
    // it placed moves down by as much.
    window->setSize (window->getWidth(), window->getHeight() + warningBand);

    for (auto* child : window->getChildren())
        if (child != warning.get())
            child->setTopLeftPosition (child->getPosition().translated (0, warningBand));

    window->getProperties().set (warningBandKey, warningBand);
    warning->setBounds (AlertWindowLookAndFeel::getIconBounds (window->getWidth(), window->getHeight(), warningWidth, warningHeight));

    // JUCE takes ownership of the window it asked for.
    return window.release();
}

void WirelessConfirmationLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                                    juce::TextLayout& textLayout)
{
    const auto band = (int) alert.getProperties().getWithDefault (warningBandKey, 0);
    CorvaneLookAndFeel::drawAlertBox (g, alert, textArea.translated (0, band), textLayout);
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

juce::AlertWindow* launchWirelessConfirmation (juce::Component& owner, const juce::String& message, std::function<void (int)> answered)
{
    // The dismissing button first (0, Escape), the confirming one last (1, Return).
    auto* box = owner.getLookAndFeel().createAlertWindow ({}, message, "Cancel", "Continue", {}, juce::MessageBoxIconType::NoIcon, 2, &owner);

    box->enterModalState (true, juce::ModalCallbackFunction::create ([alive = juce::Component::SafePointer<juce::Component> (&owner), answered = std::move (answered)] (int result) {
                              if (alive != nullptr)
                                  answered (result);
                          }),
                          true);
    return box;
}
