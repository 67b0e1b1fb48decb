#pragma once

#include "videoconsole/ui/transform/TransformEditState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class TransformFloatingEditor;
class TransformHandleParent;
class TransformPositioner;
class TransformScaler;

/** The on-screen editor of one layer, overlay or key box rectangle: a transparent component
    exactly the size of the canvas (1920 x 1080) that a display lays over its picture and
    scales to fit. It holds the positioner over the layer, with its crop strips; its eight
    scale handles and its floating bar go into the nearest TransformHandleParent ancestor
    while it is shown, so that they keep their size on screen. While a drag measures edges it
    draws the distances from the layer to the canvas edges.

    The host binds `transform` to its model, fills `snapTargets`, draws `guidePath`, follows
    `dragging` (the model's send hold), sets `shown`, and calls cancelDrag before it binds
    another layer. */
class TransformEditor : public juce::Component,
                        public TransformEditState,
                        private juce::ComponentListener
{
public:
    /** `hostKind`: 0 a composition layer, 1 an overlay, 2 a keyed input. */
    explicit TransformEditor (int hostKind);
    ~TransformEditor() override;

    /** Adds the handles and the bar to the handle parent (or takes them out of it) and shows
        or hides them with the editor. */
    void setHandlesVisible (bool show);

    /** Stops a drag under way and returns to moving the layer. */
    void cancelDrag();

    TransformPositioner& getPositioner() noexcept { return *positioner; }
    /** In construction order: top-left, top-right, top middle, bottom middle, left middle,
        right middle, bottom-left, bottom-right. */
    TransformScaler& getScaler (size_t index) noexcept { return *scalers[index]; }
    TransformFloatingEditor& getFloatingEditor() noexcept { return *floatingEditor; }

    /** Where the distance read-out of the current `measuredEdges` paints (editor pixels). */
    juce::Rectangle<int> getReadoutArea() const;

    void paint (juce::Graphics&) override;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    juce::Component* findHandleParent() const;
    void placeHandles();
    void repaintReadout();

    std::unique_ptr<TransformPositioner> positioner;
    std::array<std::unique_ptr<TransformScaler>, 8> scalers;
    std::unique_ptr<TransformFloatingEditor> floatingEditor;

    juce::Rectangle<int> lastReadoutArea;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransformEditor)
};
