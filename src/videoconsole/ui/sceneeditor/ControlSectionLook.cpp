#include "videoconsole/ui/sceneeditor/ControlSectionLook.h"

#include "videoconsole/ui/kit/VideoFonts.h"

void styleControlSectionLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (makeVideoFont (16.0f));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setBorderSize ({});
    label.setColour (juce::Label::textColourId, colour);
}

void placeNextRow (juce::Rectangle<int>& area, juce::Component& component, int gap, int height)
{
    area.removeFromTop (gap);
    component.setBounds (area.removeFromTop (height));
}
