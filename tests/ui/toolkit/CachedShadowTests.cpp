// Shadows drawn from the cache of blurred masks look exactly as JUCE's own drop shadow draws
// them: the first time, from the cache, and for the same shape at another whole-pixel place.

#include "ui/toolkit/lookandfeel/CachedShadows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
    constexpr int side = 200;

    juce::Image drawn (const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, side, side, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    }

    /** The first pixel that differs, or none. */
    std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return juce::Point<int> { x, y };

        return std::nullopt;
    }

    juce::Path ellipse (float x, float y, float size)
    {
        juce::Path p;
        p.addEllipse (x, y, size, size);
        return p;
    }

    juce::Path pie (float x, float y, float size, float toAngle)
    {
        juce::Path p;
        p.addPieSegment (x, y, size, size, -2.3561945f, toAngle, 0.0f);
        return p;
    }
}

TEST (CachedShadow, DrawsExactlyWhatJucesShadowDrawsFirstFromTheCacheAndMovedByWholePixels)
{
    struct Case
    {
        const char* name;
        juce::Path path;
        juce::DropShadow shadow;
    };

    // The same knob disc at two positions within a pixel: a key that lost the fraction would
    // draw the second from the first's mask.
    const Case cases[] {
        { "disc", ellipse (50.3f, 40.7f, 80.5f), juce::DropShadow (juce::Colour (0xff202326), 40, { 0, 10 }) },
        { "disc half a pixel on", ellipse (50.8f, 40.7f, 80.5f), juce::DropShadow (juce::Colour (0xff202326), 40, { 0, 10 }) },
        { "value pie", pie (60.25f, 55.5f, 72.0f, 0.9f), juce::DropShadow (juce::Colour (0x53ffffff), 32, {}) },
        { "value pie further", pie (60.25f, 55.5f, 72.0f, 1.4f), juce::DropShadow (juce::Colour (0x53ffffff), 32, {}) },
        { "radius one", ellipse (90.0f, 90.0f, 12.0f), juce::DropShadow (juce::Colour (0x80000000), 1, { 2, -3 }) },
    };

    for (const auto& c : cases)
    {
        const auto reference = drawn ([&] (juce::Graphics& g) { c.shadow.drawForPath (g, c.path); });

        for (const auto* pass : { "first", "cached" })
        {
            const auto cached = drawn ([&] (juce::Graphics& g) { drawCachedShadow (g, c.shadow, c.path); });
            const auto difference = firstDifference (reference, cached);
            EXPECT_FALSE (difference.has_value()) << c.name << ", " << pass << ": differs at " << difference->toString();
        }

        // The same shape 7 pixels right and 3 up comes from the same mask.
        auto moved = c.path;
        moved.applyTransform (juce::AffineTransform::translation (7.0f, -3.0f));
        const auto movedReference = drawn ([&] (juce::Graphics& g) { c.shadow.drawForPath (g, moved); });
        const auto movedCached = drawn ([&] (juce::Graphics& g) { drawCachedShadow (g, c.shadow, moved); });
        const auto difference = firstDifference (movedReference, movedCached);
        EXPECT_FALSE (difference.has_value()) << c.name << ", moved: differs at " << difference->toString();
    }
}
