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

/** Red, green and blue each multiplied by the factor and truncated; alpha unchanged. */
inline juce::Colour scaledColour (juce::Colour c, float factor) noexcept
{
    auto scaled = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, (float) v * factor); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}

/** Red, green and blue each become 255 - (255 - v) * factor, truncated; alpha unchanged. */
inline juce::Colour lightenedColour (juce::Colour c, float factor) noexcept
{
    auto scaled = [factor] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0.0f, 255.0f, 255.0f - (float) (255 - v) * factor); };
    return juce::Colour (scaled (c.getRed()), scaled (c.getGreen()), scaled (c.getBlue()), c.getAlpha());
}
