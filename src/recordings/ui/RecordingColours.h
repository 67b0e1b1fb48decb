#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The twelve colour tags a recording can carry, as the list, the colour filter and the
    export panel's colour selector show them. */
namespace RecordingColours
{
    inline constexpr int numTags = 12;

    /** The tag's colour; an index below 0 gives tag 0, above 11 tag 11. */
    juce::Colour getTagColour (int index) noexcept;

    /** The darker end of a tag's gradient: red, green and blue times 5/7, alpha kept. */
    juce::Colour getDarkPartner (juce::Colour colour) noexcept;

    /** Red, green and blue divided by the factor (truncated), alpha kept. */
    juce::Colour darkenBy (juce::Colour colour, float factor) noexcept;

    /** A copy of the drawable with every black part recoloured. */
    std::unique_ptr<juce::Drawable> recolouredCopy (const juce::Drawable&, juce::Colour colour);
}
