#pragma once

#include <juce_graphics/juce_graphics.h>

/** Texts that come from a device (a console's name, serial number, firmware text) are shown,
    never interpreted: control characters become spaces, so a line break in a name cannot add
    a line, and a text too wide for its place is cut with an ellipsis. */
namespace DisplayText
{
    juce::String toSingleLine (const juce::String& text);

    /** toSingleLine, cut at the end to fit the width in that font ("..." added when cut). */
    juce::String fitToWidth (const juce::String& text, const juce::Font& font, float width);
}
