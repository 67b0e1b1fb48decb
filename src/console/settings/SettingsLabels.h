#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The weight of a settings label's font. */
enum class LabelWeight
{
    regular,
    bold
};

/** Whether a settings label takes mouse clicks itself or lets them reach what lies under it. */
enum class LabelClicks
{
    passThrough,
    intercept
};

/** Readies a caption of a settings page and adds it to the parent, visible: the UI font of that
    weight at the point height, the colour and text (no notification), not opaque, not
    editable, hidden from assistive technology (the control it names carries the text). */
void setUpLabel (juce::Component& parent, juce::Label& label, float pointHeight, const juce::String& text, juce::Colour colour,
                 LabelWeight weight = LabelWeight::regular, juce::Justification justification = juce::Justification::centred,
                 LabelClicks clicks = LabelClicks::passThrough);

/** Fills `result` (replacing what it held) with one centred text: the first text, a space, the
    bold text, a space and the last text, all in one colour at the point height; only the
    middle part is bold. */
void makeEmphasisedText (juce::AttributedString& result, const juce::String& first, const juce::String& bold, const juce::String& last,
                         juce::Colour colour, float pointHeight);
