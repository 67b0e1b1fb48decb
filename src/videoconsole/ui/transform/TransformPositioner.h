#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/transform/TransformEditState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class TransformCropper;

/** The component that covers the edited layer inside the transform editor (canvas pixels; its
    bounds are always the layer rectangle). Dragging it moves the layer, snapping to the other
    layers and the canvas centre, or in the content mode moves the picture inside the crop.
    It carries the four crop strips along its edges, and draws the content mode's icon and,
    for overlays and keyed inputs, a dashed outline at rounded corners. */
class TransformPositioner : public juce::Component,
                            private juce::Timer
{
public:
    /** Keeps a moved rectangle on the canvas, then snaps it and publishes the guides; with the
        snap bypassed the rectangle stays where the canvas check left it. */
    class SnapConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        explicit SnapConstrainer (TransformEditState& state);
        ~SnapConstrainer() override;

        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;

    private:
        TransformEditState& state;
    };

    /** `hostKind`: 0 a composition layer, 1 an overlay, 2 a keyed input. */
    TransformPositioner (TransformEditState& state, int hostKind);
    ~TransformPositioner() override;

    /** True while the layer is being moved. */
    Property<bool> dragging { false };

    /** Puts the positioner where the transform's layer rectangle is. */
    void updateFromTransform();

    /** Stops the drag under way from acting any further (the host chose another layer). */
    void cancelDrag();

    /** The strip of an edge (a juce::Justification flag: 8, 16, 1 or 2). */
    TransformCropper& getCropper (int edge);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;

private:
    void reapplySnap();
    /** The one pass once the host has laid the editor out. */
    void timerCallback() override;

    TransformEditState& state;
    juce::ComponentDragger dragger;
    SnapConstrainer constrainer;
    /** Top, bottom, left, right. */
    std::array<std::unique_ptr<TransformCropper>, 4> croppers;
    std::unique_ptr<juce::Drawable> contentIcon;

    juce::Rectangle<float> dragStartCrop;
    /** Source pixels per canvas pixel of the content drag; 0 while the layer or its crop has
        no size, when the picture cannot be panned. */
    double contentScale = 0.0;
    bool dragCancelled = false;
    /** Set while the bounds follow the transform: a move then is not the user's. */
    bool followingTransform = false;
    const int hostKind;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransformPositioner)
};
