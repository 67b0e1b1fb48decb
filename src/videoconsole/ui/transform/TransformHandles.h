#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

/** What the transform editor's handles share. */
namespace TransformHandles
{
    /** The handles' cyan, translucent over the picture. */
    inline const juce::Colour handleColour { 0x991fd6efu };

    /** Where the whole source picture lies on the canvas: the crop's scale applied to the
        source frame. Nothing while the crop or the layer has no size (there is no scale). */
    std::optional<juce::Rectangle<double>> sourceBoundsOnCanvas (const QuenlorTypes::TransformInfo& t);

    /** One of the editor's icons ("transform/<name>.svg"); never null. */
    std::unique_ptr<juce::Drawable> createIcon (const char* name);

    /** The radius a transform asks for, as something drawable (0 for a NaN or infinity). */
    float drawableRadius (float radius);

    /** A console's rectangle as the editor can place it: position and size within
        Bounded::maxPixels (a negative size is none). */
    juce::Rectangle<int> onScreen (juce::Rectangle<int> r);

    /** A console's transform as the editor works on it: every rectangle on screen (the crop's
        floats too, a NaN read as 0). What the editor writes back is a user's edit of this. */
    QuenlorTypes::TransformInfo onScreen (const QuenlorTypes::TransformInfo& t);
}
