#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Word-wrapped text fitted into the label's bounds: as many lines as fit (or at most a
    given number), shrunk horizontally where a line is still too long. Its text is also its
    accessibility description. Message thread only. */
class MultilineLabel : public juce::Component
{
public:
    MultilineLabel();
    ~MultilineLabel() override;

    void setText (const juce::String&);
    const juce::String& getText() const noexcept { return text; }

    void setFontPointHeight (float);
    void setMaximumLines (int);
    /** juce::Justification flags. */
    void setJustification (int);
    void setBold (bool);
    void setTextColour (juce::Colour);

    float getFontPointHeight() const noexcept { return fontPointHeight; }
    int getMaximumLines() const noexcept { return maximumLines; }
    int getJustification() const noexcept { return justification; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    juce::Font getFont() const;

    /** The number of lines the text may take at the current height: the maximum when one
        is set, else as many whole rows of the font as fit. */
    int getLineCount() const;

    void paint (juce::Graphics&) override;

private:
    float fontPointHeight = 16.0f;
    bool bold = false;
    int maximumLines = 0;
    int justification = juce::Justification::centred;
    juce::String text;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultilineLabel)
};
