#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The captions and headings of the scene builder's camera, PTZ and input source sections:
    the text in the video font at 16 points, left-aligned and vertically centred,
    without a border. */
void styleControlSectionLabel (juce::Label& label, const juce::String& text, juce::Colour colour);

/** Lays a component out as the next row of a column: leaves `gap` pixels, then gives the
    component the full width and `height` pixels (each cut to what is left of `area`), and
    takes both from the top of `area`. */
void placeNextRow (juce::Rectangle<int>& area, juce::Component& component, int gap, int height);
