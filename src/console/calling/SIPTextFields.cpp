#include "console/calling/SIPTextFields.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace SIPUtils
{
    void styleFieldEditor (juce::TextEditor& editor)
    {
        editor.setFont (getFontWithPointHeight (16.0f, false));
        editor.setJustification (juce::Justification::centred);
        editor.setColour (juce::TextEditor::backgroundColourId, getColour (2));
        editor.setColour (juce::TextEditor::highlightColourId, getColour (108));
        editor.setColour (juce::TextEditor::textColourId, getColour (64));
        editor.setColour (juce::TextEditor::highlightedTextColourId, getColour (64));
        editor.setColour (juce::TextEditor::outlineColourId, getColour (2));
    }

    void drawFieldFrame (juce::Graphics& g, juce::Rectangle<int> frame)
    {
        const auto inner = juce::Rectangle<int> (frame.getX() + 2, frame.getY() + 2, juce::jmax (0, frame.getWidth() - 4),
                                                 juce::jmax (0, frame.getHeight() - 4));
        g.setColour (getColour (0));
        g.fillRoundedRectangle (inner.toFloat(), 8.0f);
        g.setColour (getColour (108));
        g.drawRoundedRectangle (frame.toFloat(), 8.0f, 2.0f);
    }

    void followPageVisibility (juce::Component& page, juce::Label& field)
    {
        if (page.isVisible() && page.isShowing())
            field.showEditor();
        else if (! page.isVisible())
            field.hideEditor (false);
    }
}
