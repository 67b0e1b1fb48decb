#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** What a drag on the layer does. */
enum TransformEditModeType : int
{
    moveLayer = 0,
    /** The picture moves inside the layer's crop window. */
    moveContent = 1
};

/** What the layer's edge strips do. */
enum TransformEditCropType : int
{
    /** The picture keeps its scale: an edge reveals or hides source pixels. */
    crop = 0,
    /** The crop stays: the picture is stretched along the edge's axis. */
    stretch = 1
};

/** The observable values one transform editor shares with its handles and its host. All in
    canvas pixels; message thread only. */
struct TransformEditState
{
    using TransformInfo = QuenlorTypes::TransformInfo;
    using Targets = std::vector<juce::Rectangle<int>>;

    /** Set by the host to show or hide the editor with its handles. */
    Property<bool> shown { false };

    /** The edited value; the host binds it both ways to the model. */
    Property<TransformInfo> transform;

    /** True while the layer is moved, scaled or cropped, or a spinner of the bar is dragged.
        Hosts bind it to the model's send hold, so the console gets the transform once, when
        the drag ends. */
    Property<bool> dragging { false };

    Property<TransformEditModeType> editMode { moveLayer };
    Property<TransformEditCropType> cropType { crop };

    /** What edited edges snap to: the host puts the other layers' rectangles here. */
    Property<Targets> snapTargets;

    /** The alignment guides of the drag under way; the host draws them over the picture. */
    Property<juce::Path> guidePath;

    /** True while Ctrl is held: the snap is worked out and shown but not applied. */
    Property<bool> snapBypass { false };

    /** Which distances to the canvas edges the editor draws: top 8 or bottom 16, left 1 or
        right 2 (0 for none). */
    Property<juce::Justification> measuredEdges { juce::Justification (0) };

    /** Replaces the layer rectangle, and nothing when it is already there: a transform read
        from the console (a NaN radius, say) is never written back by a handle that merely
        follows it. */
    void setLayerBounds (juce::Rectangle<int> bounds)
    {
        if (transform.value.target == bounds)
            return;

        auto t = transform.get();
        t.target = bounds;
        transform.set (t);
    }
};
