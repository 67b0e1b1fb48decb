#include "recordings/ui/RecordingColours.h"

#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

namespace RecordingColours
{
    juce::Colour getTagColour (int index) noexcept
    {
        // The colour selector's palette holds the four accent colours, then these twelve.
        constexpr auto firstTag = ColorsSliderLookAndFeel::sliderColourTable.size() - (size_t) numTags;
        return juce::Colour (ColorsSliderLookAndFeel::sliderColourTable[firstTag + (size_t) juce::jlimit (0, numTags - 1, index)]);
    }

    juce::Colour getDarkPartner (juce::Colour colour) noexcept
    {
        const auto scale = [] (juce::uint8 c) { return (juce::uint8) ((int) c * 5 / 7); };
        return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
    }

    juce::Colour darkenBy (juce::Colour colour, float factor) noexcept
    {
        const auto scale = [factor] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) c / factor)); };
        return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
    }

    std::unique_ptr<juce::Drawable> recolouredCopy (const juce::Drawable& drawable, juce::Colour colour)
    {
        auto copy = drawable.createCopy();
        copy->replaceColour (juce::Colours::black, colour);
        return copy;
    }
}
