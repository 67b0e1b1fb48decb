#include "videoconsole/ui/transform/TransformHandles.h"

#include "core/BoundedNumbers.h"
#include "resources/VelmaroResources.h"

#include <algorithm>

#include <cmath>

namespace TransformHandles
{
    std::optional<juce::Rectangle<double>> sourceBoundsOnCanvas (const QuenlorTypes::TransformInfo& t)
    {
        const auto& s = t.rect;
        const auto& k = t.rectF;
        const auto& c = t.target;

        if (c.getWidth() <= 0 || c.getHeight() <= 0 || ! (k.getWidth() > 0.0f) || ! (k.getHeight() > 0.0f))
            return std::nullopt;

        const auto sx = (double) k.getWidth() / c.getWidth();
        const auto sy = (double) k.getHeight() / c.getHeight();
        return juce::Rectangle<double> (c.getX() - k.getX() / sx, c.getY() - k.getY() / sy, s.getWidth() / sx, s.getHeight() / sy);
    }

    std::unique_ptr<juce::Drawable> createIcon (const char* name)
    {
        if (auto icon = VelmaroResources::createDrawable (juce::String ("transform/") + name + ".svg"))
            return icon;

        jassertfalse;   // every icon is embedded
        return std::make_unique<juce::DrawableComposite>();
    }

    float drawableRadius (float radius) { return std::isfinite (radius) ? std::max (radius, 0.0f) : 0.0f; }

    juce::Rectangle<int> onScreen (juce::Rectangle<int> r)
    {
        return { Bounded::pixel (r.getX()), Bounded::pixel (r.getY()), Bounded::length (r.getWidth()), Bounded::length (r.getHeight()) };
    }

    QuenlorTypes::TransformInfo onScreen (const QuenlorTypes::TransformInfo& t)
    {
        auto b = t;
        b.rect = onScreen (t.rect);
        b.target = onScreen (t.target);
        b.rectF = { Bounded::pixelF (t.rectF.getX()), Bounded::pixelF (t.rectF.getY()),
                    std::max (Bounded::pixelF (t.rectF.getWidth()), 0.0f), std::max (Bounded::pixelF (t.rectF.getHeight()), 0.0f) };
        return b;
    }
}
