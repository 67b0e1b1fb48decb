#pragma once

#include <juce_graphics/juce_graphics.h>

/** The fixed shading steps of the toolkit's pressed and lit looks: each of red, green and
    blue scaled by 5/7 (darker) or moved 2/7 of the way to white (lighter), truncated; alpha
    unchanged. Unlike juce::Colour::darker these keep the hue exactly. */
inline juce::Colour darkenedColour (juce::Colour c) noexcept
{
    auto scaled = [] (juce::uint8 v) { return (juce::uint8) ((float) v * 0.71428573f); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}

inline juce::Colour lightenedColour (juce::Colour c) noexcept
{
    auto scaled = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.71428573f); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}
