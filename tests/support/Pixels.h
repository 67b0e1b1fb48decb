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

    /** An opaque picture of random pixels: as a PNG it does not compress, so its size is about
        three bytes a pixel (a picture for a transfer that takes a while). */
    inline juce::Image noisePicture (int width, int height, juce::int64 seed)
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        juce::Random random (seed);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

        return image;
    }
}
