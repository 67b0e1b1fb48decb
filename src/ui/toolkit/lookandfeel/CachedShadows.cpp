#include "ui/toolkit/lookandfeel/CachedShadows.h"

#include <map>
#include <mutex>
#include <vector>

namespace
{
    constexpr size_t maximumMasks = 64;

    std::mutex masksLock;
    std::map<std::vector<float>, juce::Image> masks;

    /** The radius, the winding rule and every point relative to the whole-pixel corner of the
        path's bounds. The corner is a whole number, so the differences are exact, and two paths
        with one key are drawn alike wherever they stand. */
    std::vector<float> maskKey (const juce::Path& path, juce::Point<int> corner, int radius)
    {
        std::vector<float> key { (float) radius, path.isUsingNonZeroWinding() ? 1.0f : 0.0f };
        const auto x0 = (float) corner.x;
        const auto y0 = (float) corner.y;

        for (juce::Path::Iterator i (path); i.next();)
        {
            key.push_back ((float) i.elementType);

            for (auto [x, y] : { std::pair { i.x1, i.y1 }, std::pair { i.x2, i.y2 }, std::pair { i.x3, i.y3 } })
            {
                key.push_back (x - x0);
                key.push_back (y - y0);
            }
        }

        return key;
    }
}

void drawCachedShadow (juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path)
{
    jassert (shadow.radius > 0);

    const auto bounds = path.getBounds().getSmallestIntegerContainer();
    const auto area = (bounds + shadow.offset).expanded (shadow.radius + 1);

    if (area.getWidth() <= 2 || area.getHeight() <= 2 || ! g.clipRegionIntersects (area))
        return;

    auto key = maskKey (path, bounds.getPosition(), shadow.radius);
    juce::Image mask;

    {
        const std::scoped_lock sl (masksLock);

        if (auto found = masks.find (key); found != masks.end())
            mask = found->second;
    }

    if (! mask.isValid())
    {
        // JUCE's own shadow of the path moved to the mask's corner, drawn whole in opaque white:
        // the mask's alpha is the blurred path as drawForPath makes it.
        auto moved = path;
        moved.applyTransform (juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()),
                                                                  (float) (shadow.offset.y - area.getY())));
        mask = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);

        {
            juce::Graphics maskGraphics (mask);
            juce::DropShadow (juce::Colours::white, shadow.radius, {}).drawForPath (maskGraphics, moved);
        }

        const std::scoped_lock sl (masksLock);

        // A knob turned through every angle makes a new mask at each step.
        if (masks.size() >= maximumMasks)
            masks.clear();

        masks.emplace (std::move (key), mask);
    }

    g.setColour (shadow.colour);
    g.drawImageAt (mask, area.getX(), area.getY(), true);
}
