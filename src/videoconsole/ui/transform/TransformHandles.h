#pragma once

#include "videoconsole/model/QuenlorValueTypes.h"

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
}
