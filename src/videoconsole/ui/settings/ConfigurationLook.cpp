#include "videoconsole/ui/settings/ConfigurationLook.h"

#include "ui/toolkit/fonts/FontFactory.h"

void setUpConfigurationLabel (juce::Label& label, const juce::String& text, float points, bool bold, juce::Justification j)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (points, bold));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setJustificationType (j);
    label.setBorderSize ({});
}

void fillButtonTray (juce::Graphics& g, juce::Rectangle<int> outer)
{
    const auto rim = outer.toFloat(), inner = rim.reduced (2.0f);
    g.setColour (juce::Colour (0xff414141u));
    g.fillRoundedRectangle (rim, 8.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2d2d2du), inner.getY(), juce::Colour (0xff232323u), inner.getBottom()));
    g.fillRoundedRectangle (inner, 8.0f);
}

juce::Rectangle<int> boundsOfButtons (std::initializer_list<const juce::Component*> buttons)
{
    juce::Rectangle<int> area;

    for (const auto* b : buttons)
        if (! b->getBounds().isEmpty())
            area = area.isEmpty() ? b->getBounds() : area.getUnion (b->getBounds());

    return area;
}
