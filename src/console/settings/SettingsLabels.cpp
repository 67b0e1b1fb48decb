#include "console/settings/SettingsLabels.h"

#include "ui/toolkit/fonts/FontFactory.h"

void setUpLabel (juce::Component& parent, juce::Label& label, float pointHeight, const juce::String& text, juce::Colour colour,
                 LabelWeight weight, juce::Justification justification, LabelClicks clicks)
{
    label.setFont (getFontWithPointHeight (pointHeight, weight == LabelWeight::bold));
    label.setOpaque (false);
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.hideEditor (true);
    label.setInterceptsMouseClicks (clicks == LabelClicks::intercept, false);
    label.setColour (juce::Label::textColourId, colour);
    label.setText (text, juce::dontSendNotification);
    label.setAccessible (false);
    parent.addAndMakeVisible (label);
}

void makeEmphasisedText (juce::AttributedString& result, const juce::String& first, const juce::String& bold, const juce::String& last,
                         juce::Colour colour, float pointHeight)
{
    const auto regularFont = getFontWithPointHeight (pointHeight, false);
    const auto boldFont = getFontWithPointHeight (pointHeight, true);

    result.clear();
    result.setJustification (juce::Justification::centred);
    result.append (first, regularFont, colour);
    result.append (" ", regularFont, colour);
    result.append (bold, boldFont, colour);
    result.append (" ", regularFont, colour);
    result.append (last, regularFont, colour);
}
