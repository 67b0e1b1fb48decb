#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/transform/TransformEditState.h"
#include "videoconsole/ui/transform/TransformSnapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TransformPositioner;

/** The layer rectangle after dragging one of its corners by (dx, dy) from `start`: the corner
    slides along the diagonal through the opposite corner (the aspect ratio stays), stops at the
    canvas edges on its side and at the fixed corner, snaps to the targets when there are any,
    and is truncated to whole pixels. `corner` is a juce::Justification corner (9, 10, 17, 18);
    anything else, or a start without size, gives the empty rectangle. */
juce::Rectangle<float> scaleCorner (juce::Rectangle<float> start, float dx, float dy, int corner,
                                    const std::vector<juce::Rectangle<int>>& targets, TransformSnapping::SnapResult& snap);

/** One of the eight 12-pixel handles on the edited layer's corners and edge midpoints. The
    corner handles scale the layer about the opposite corner; the edge ones only show the
    stretch mode (the crop strips under them take the presses). They live in the handle parent,
    outside the editor, so their pixels are screen pixels, applied as canvas pixels. */
class TransformScaler : public juce::Component
{
public:
    /** `corner`: the handle's juce::Justification position: 9 top-left, 10 top-right, 12 top
        middle, 20 bottom middle, 33 left middle, 34 right middle, 17 bottom-left, 18
        bottom-right. */
    TransformScaler (TransformEditState& state, TransformPositioner& positioner, int corner);
    ~TransformScaler() override;

    /** True while this handle is dragged. */
    Property<bool> dragging { false };

    int getCorner() const noexcept { return corner; }
    bool isEdgeHandle() const noexcept;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

private:
    TransformEditState& state;
    TransformPositioner& positioner;
    const int corner;
    juce::Rectangle<float> dragStartBounds;
    /** A layer without size at the press has no diagonal: its drag does nothing. */
    bool pressedOnEmptyLayer = false;
    std::unique_ptr<juce::Drawable> anchorIcon;
    juce::Rectangle<int> proposedBounds;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransformScaler)
};
