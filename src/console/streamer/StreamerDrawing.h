#pragma once

#include <juce_graphics/juce_graphics.h>

/** Shapes that the streamer pages draw more than once. */
namespace streamerdrawing
{
    /** A rectangle with rounded corners on its left side, its right side, or both. */
    inline juce::Path roundedOnSides (juce::Rectangle<float> r, float radius, bool left, bool right)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, left, right, left, right);
        return p;
    }

    /** A rectangle with rounded corners at the bottom only. */
    inline juce::Path roundedAtBottom (juce::Rectangle<float> r, float radius)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, false, false, true, true);
        return p;
    }

    /** A closed triangle filling the box: apex at the middle of the top edge and base along
        the bottom (pointing up), or the other way round. */
    inline juce::Path triangle (juce::Rectangle<float> box, bool pointingUp)
    {
        juce::Path p;

        if (pointingUp)
            p.addTriangle (box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(), box.getBottom());
        else
            p.addTriangle (box.getCentreX(), box.getBottom(), box.getX(), box.getY(), box.getRight(), box.getY());

        return p;
    }

    /** The pressed look of the streamer buttons: red, green and blue divided by 1.4. */
    inline juce::Colour pressed (juce::Colour c, bool isDown) { return isDown ? c.darker (0.4f) : c; }
}
