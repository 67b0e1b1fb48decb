#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace testsupport
{
    /** The first pixel of the area (row by row) that is not fully opaque; none when every one
        is. For components that claim to be opaque: JUCE then paints nothing under them. */
    inline std::optional<juce::Point<int>> firstTranslucentPixel (const juce::Image& image, juce::Rectangle<int> area)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (data.getPixelColour (x, y).getAlpha() != 255)
                    return juce::Point<int> { x, y };

        return std::nullopt;
    }
}
