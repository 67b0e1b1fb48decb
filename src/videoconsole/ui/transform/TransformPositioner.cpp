#include "videoconsole/ui/transform/TransformPositioner.h"

#include "videoconsole/ui/transform/TransformCropper.h"
#include "videoconsole/ui/transform/TransformHandles.h"
#include "videoconsole/ui/transform/TransformSnapping.h"

#include <algorithm>
#include <cmath>

//==============================================================================
TransformPositioner::SnapConstrainer::SnapConstrainer (TransformEditState& s) : state (s)
{
    setSizeLimits (0, 0, 0x3fffffff, 0x3fffffff);
    setMinimumOnscreenAmounts (0, 0, 0, 0);
}

TransformPositioner::SnapConstrainer::~SnapConstrainer() = default;

void TransformPositioner::SnapConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                        const juce::Rectangle<int>& limits, bool isStretchingTop,
                                                        bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    auto b = bounds;
    const auto targets = TransformSnapping::withCanvasCentre (state.snapTargets.get());
    TransformSnapping::SnapResult snap;

    for (const auto& target : targets)
        TransformSnapping::snapMovingBounds (target, b, snap, TransformSnapping::allAnchors);

    state.guidePath.set (TransformSnapping::buildGuidePath (b, targets, snap, false, false));

    if (! state.snapBypass.get())
        bounds = b;
}

//==============================================================================
TransformPositioner::TransformPositioner (TransformEditState& s, int kind)
    : state (s), constrainer (s), hostKind (kind)
{
    static constexpr int edges[] = { juce::Justification::top, juce::Justification::bottom, juce::Justification::left,
                                     juce::Justification::right };
    static const juce::MouseCursor::StandardCursorType cursors[] = {
        juce::MouseCursor::TopEdgeResizeCursor, juce::MouseCursor::BottomEdgeResizeCursor,
        juce::MouseCursor::LeftEdgeResizeCursor, juce::MouseCursor::RightEdgeResizeCursor
    };

    for (size_t i = 0; i < croppers.size(); ++i)
    {
        croppers[i] = std::make_unique<TransformCropper> (state, edges[i]);
        croppers[i]->setMouseCursor (cursors[i]);
        addAndMakeVisible (*croppers[i]);
    }

    contentIcon = TransformHandles::createIcon ("move-active");

    connections.emplace_back (state.transform.changed.connect ([this] (const auto&) { updateFromTransform(); }));
    connections.emplace_back (state.editMode.changed.connect ([this] (auto) { repaint(); }));
    connections.emplace_back (state.snapBypass.changed.connect ([this] (bool) { reapplySnap(); }));

    updateFromTransform();

    // Once more when the host has had time to lay the editor out; the timer is the
    // positioner's own, so nothing waits on after it has gone.
    startTimer (50);
}

TransformPositioner::~TransformPositioner() = default;

void TransformPositioner::timerCallback()
{
    stopTimer();
    updateFromTransform();
}

TransformCropper& TransformPositioner::getCropper (int edge)
{
    for (auto& c : croppers)
        if (c->getEdge() == edge)
            return *c;

    return *croppers.front();
}

void TransformPositioner::updateFromTransform()
{
    // The layer as the console has it may lie anywhere an int reaches: it is placed on screen
    // within bounds, and that placement is no move of the user's to write back.
    const juce::ScopedValueSetter<bool> following (followingTransform, true);
    setBounds (TransformHandles::onScreen (state.transform.value.target));
    repaint();
}

void TransformPositioner::cancelDrag()
{
    dragCancelled = true;
}

void TransformPositioner::mouseDown (const juce::MouseEvent& e)
{
    state.snapBypass.set (e.mods.isCtrlDown());
    dragCancelled = false;

    const auto mode = state.editMode.get();

    if (mode != moveLayer && mode != moveContent)
        return;

    if (mode == moveLayer)
    {
        state.dragging.set (true);
        dragging.set (true);
        dragger.startDraggingComponent (this, e);

        const auto press = e.position.roundToInt();
        const int horizontal = press.x >= getWidth() / 2 ? juce::Justification::right : juce::Justification::left;
        const int vertical = press.y < getHeight() / 2 ? juce::Justification::top : juce::Justification::bottom;
        state.measuredEdges.set (juce::Justification (horizontal | vertical));
    }

    const auto t = TransformHandles::onScreen (state.transform.value);
    dragStartCrop = t.rectF;

    // The uniform scale that fits the layer into its crop; none while either has no size.
    const auto bw = (double) t.target.getWidth(), bh = (double) t.target.getHeight();
    const auto cw = (double) t.rectF.getWidth(), ch = (double) t.rectF.getHeight();
    contentScale = (bw > 0.0 && bh > 0.0 && cw > 0.0 && ch > 0.0) ? std::min (cw / bw, ch / bh) : 0.0;
}

void TransformPositioner::mouseDrag (const juce::MouseEvent& e)
{
    if (dragCancelled)
        return;

    const auto mode = state.editMode.get();

    if (mode == moveLayer)
    {
        if (dragging.get())
            dragger.dragComponent (this, e, &constrainer);

        return;
    }

    if (mode != moveContent || contentScale <= 0.0)
        return;

    const auto d = (e.position - e.mouseDownPosition).roundToInt();
    const auto tx = d.x * contentScale, ty = d.y * contentScale;

    juce::Rectangle<int> proposed { juce::roundToInt (dragStartCrop.getX() - tx), juce::roundToInt (dragStartCrop.getY() - ty),
                                    juce::roundToInt (dragStartCrop.getWidth()), juce::roundToInt (dragStartCrop.getHeight()) };
    const auto previous = dragStartCrop.toNearestInt();
    constrainer.checkBounds (proposed, previous, TransformHandles::onScreen (state.transform.value.rect), false, false, false, false);

    auto t = state.transform.get();

    if (t.rectF != proposed.toFloat())
    {
        t.rectF = proposed.toFloat();
        state.transform.set (t);
    }
}

void TransformPositioner::mouseUp (const juce::MouseEvent&)
{
    state.dragging.set (false);
    dragging.set (false);
    dragCancelled = false;
    state.guidePath.set ({});
    state.measuredEdges.set (juce::Justification (0));
}

void TransformPositioner::moved()
{
    if (followingTransform)
        return;

    // Only the position: a size the component cannot take (a negative one from the console)
    // stays as it is in the transform.
    state.setLayerBounds (state.transform.value.target.withPosition (getBoundsInParent().getPosition()));
}

void TransformPositioner::reapplySnap()
{
    if (! dragging.get() || state.editMode.get() != moveLayer)
        return;

    auto b = getBounds();
    constrainer.checkBounds (b, b, TransformHandles::onScreen (state.transform.value.rect), false, false, false, false);
    setBounds (b);
}

void TransformPositioner::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    state.snapBypass.set (mods.isCtrlDown());
}

void TransformPositioner::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        constrainer.setMinimumOnscreenAmounts (parent->getHeight(), parent->getWidth(), parent->getHeight(), parent->getWidth());
}

void TransformPositioner::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto t = std::min (h, 12);
    const auto b = std::min (h - t, 12);
    const auto l = std::min (w, 12);
    const auto r = std::min (w - l, 12);

    getCropper (juce::Justification::top).setBounds (0, 0, w, t);
    getCropper (juce::Justification::bottom).setBounds (0, h - b, w, b);
    getCropper (juce::Justification::left).setBounds (0, t, l, h - t - b);
    getCropper (juce::Justification::right).setBounds (w - r, t, r, h - t - b);
}

void TransformPositioner::paint (juce::Graphics& g)
{
    if (state.editMode.get() != moveContent)
        return;

    const juce::Rectangle<float> area ((float) ((getWidth() - 92) / 2), (float) ((getHeight() - 92) / 2), 92.0f, 92.0f);
    contentIcon->drawWithin (g, area, juce::RectanglePlacement::centred, 0.6f);
}

void TransformPositioner::paintOverChildren (juce::Graphics& g)
{
    if (hostKind != 1 && hostKind != 2)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto r = std::min (TransformHandles::drawableRadius (state.transform.value.value), std::min (w, h) * 0.5f);

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, r);

    juce::Path dashed;
    const float dashes[] = { 20.0f, 20.0f, 0.0f, 0.0f };
    juce::PathStrokeType (9.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createDashedStroke (dashed, outline, dashes, 4);

    // Only what reaches more than 15 pixels into the layer shows: the arcs of rounded corners.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (15, 15, std::max (getWidth() - 30, 0), std::max (getHeight() - 30, 0));
    g.setColour (TransformHandles::handleColour);
    g.fillPath (dashed);
}
