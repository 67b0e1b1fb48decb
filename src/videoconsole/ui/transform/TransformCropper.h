#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/transform/TransformEditState.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A 12-pixel strip along one edge of the edited layer. Dragging it moves that edge: in crop
    mode the picture keeps its scale and the crop follows (the edge stops at the source
    picture's edge), in stretch mode only the layer rectangle changes (the edge stops at the
    canvas edge). A layer keeps at least 10 pixels along the axis. The moved edge snaps to the
    targets when the snapped place still lies over the source picture. Canvas pixels. */
class TransformCropper : public juce::Component
{
public:
    using TransformInfo = QuenlorTypes::TransformInfo;

    /** `edge` is a juce::Justification flag: 8 top, 16 bottom, 1 left, 2 right. */
    TransformCropper (TransformEditState& state, int edge);
    ~TransformCropper() override;

    /** True while this strip is dragged. */
    Property<bool> dragging { false };

    int getEdge() const noexcept { return edge; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;

private:
    bool isVerticalEdge() const noexcept;
    void apply (juce::Rectangle<int> bounds);

    TransformEditState& state;
    const int edge;

    TransformInfo dragStartTransform;
    juce::Rectangle<double> sourceOnCanvas;
    int minDelta = 0, maxDelta = 0;
    double cropScale = 0.0;
    juce::Rectangle<int> proposedBounds;

    sigslot::scoped_connection bypassConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransformCropper)
};
