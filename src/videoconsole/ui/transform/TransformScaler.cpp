#include "videoconsole/ui/transform/TransformScaler.h"

#include "videoconsole/ui/transform/TransformHandles.h"
#include "videoconsole/ui/transform/TransformPositioner.h"

#include <algorithm>
#include <cmath>

juce::Rectangle<float> scaleCorner (juce::Rectangle<float> s, float dx, float dy, int corner,
                                    const std::vector<juce::Rectangle<int>>& targets, TransformSnapping::SnapResult& snap)
{
    using J = juce::Justification;
    const bool left = (corner & J::left) != 0, top = (corner & J::top) != 0;

    if ((corner != (J::left | J::top) && corner != (J::right | J::top) && corner != (J::left | J::bottom)
         && corner != (J::right | J::bottom))
        || ! (s.getWidth() > 0.0f) || ! (s.getHeight() > 0.0f))
        return {};

    const juce::Point<double> dragged { left ? s.getX() : s.getRight(), top ? s.getY() : s.getBottom() };
    const juce::Point<double> fixed { left ? s.getRight() : s.getX(), top ? s.getBottom() : s.getY() };
    const auto canvas = QuenlorTypes::frameRectangle.toDouble();
    const auto v = dragged - fixed;

    // Where the diagonal meets the canvas sides on the dragged corner's side; the nearer one
    // (the horizontal side on a tie) limits the growth.
    const auto edgeX = left ? canvas.getX() : canvas.getRight();
    const auto edgeY = top ? canvas.getY() : canvas.getBottom();
    const juce::Point<double> onVertical { edgeX, fixed.y + (edgeX - fixed.x) / v.x * v.y };
    const juce::Point<double> onHorizontal { fixed.x + (edgeY - fixed.y) / v.y * v.x, edgeY };
    const auto limit = dragged.getDistanceFrom (onVertical) < dragged.getDistanceFrom (onHorizontal) ? onVertical : onHorizontal;

    // The point of the segment from that limit to the fixed corner nearest the mouse.
    const juce::Point<double> p { dragged.x + dx, dragged.y + dy };
    const auto segment = fixed - limit;
    const auto lengthSquared = segment.x * segment.x + segment.y * segment.y;
    auto along = lengthSquared > 0.0 ? ((p - limit).x * segment.x + (p - limit).y * segment.y) / lengthSquared : 0.0;
    along = std::clamp (along, 0.0, 1.0);
    auto q = (limit + segment * along).toFloat();

    if (! targets.empty())
        TransformSnapping::snapCorner (targets, q, { limit.toFloat(), fixed.toFloat() }, snap);

    // Whole pixels before the rectangle is formed.
    q = { std::trunc (q.x), std::trunc (q.y) };
    const auto f = fixed.toFloat();
    return juce::Rectangle<float>::leftTopRightBottom (std::min (q.x, f.x), std::min (q.y, f.y), std::max (q.x, f.x),
                                                       std::max (q.y, f.y));
}

//==============================================================================
TransformScaler::TransformScaler (TransformEditState& s, TransformPositioner& p, int c)
    : state (s), positioner (p), corner (c)
{
    setSize (12, 12);

    if (corner == (juce::Justification::left | juce::Justification::top))
        anchorIcon = TransformHandles::createIcon ("anchor");

    connections.emplace_back (state.snapBypass.changed.connect ([this] (bool bypassed) {
        if (dragging.get() && ! bypassed)
            state.setLayerBounds (proposedBounds);
    }));
    connections.emplace_back (state.cropType.changed.connect ([this] (auto) { repaint(); }));
}

TransformScaler::~TransformScaler() = default;

bool TransformScaler::isEdgeHandle() const noexcept
{
    return corner == 12 || corner == 20 || corner == 33 || corner == 34;
}

void TransformScaler::mouseDown (const juce::MouseEvent& e)
{
    state.snapBypass.set (e.mods.isCtrlDown());
    dragStartBounds = positioner.getBoundsInParent().toFloat();
    pressedOnEmptyLayer = state.transform.value.target.isEmpty();

    if (pressedOnEmptyLayer)
        return;

    state.dragging.set (true);
    dragging.set (true);
    state.measuredEdges.set (juce::Justification (corner));
}

void TransformScaler::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging.get())
        return;

    const auto d = (e.position - e.mouseDownPosition).roundToInt().toFloat();

    TransformSnapping::SnapResult none;
    const auto free = scaleCorner (dragStartBounds, d.x, d.y, corner, {}, none).toNearestInt();

    const auto targets = TransformSnapping::withCanvasCentre (state.snapTargets.get());
    TransformSnapping::SnapResult snap;
    proposedBounds = scaleCorner (dragStartBounds, d.x, d.y, corner, targets, snap).toNearestInt();

    state.guidePath.set (TransformSnapping::buildGuidePath (proposedBounds, targets, snap, false, false));
    state.setLayerBounds (state.snapBypass.get() ? free : proposedBounds);
}

void TransformScaler::mouseUp (const juce::MouseEvent&)
{
    state.dragging.set (false);
    dragging.set (false);
    state.guidePath.set ({});
    state.measuredEdges.set (juce::Justification (0));
}

void TransformScaler::paint (juce::Graphics& g)
{
    g.setColour (TransformHandles::handleColour.withAlpha (1.0f));
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (state.cropType.get() == stretch && isEdgeHandle())
    {
        if (corner == 12 || corner == 20)
            g.fillRoundedRectangle (0.0f, 0.1f * h, w, 0.8f * h, 2.5f);
        else
            g.fillRoundedRectangle (0.1f * w, 0.0f, 0.8f * w, h, 2.5f);
    }
    else
    {
        g.fillAll();
    }

    if (anchorIcon != nullptr)
        anchorIcon->drawWithin (g, { 1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f) },
                                juce::RectanglePlacement::centred, 1.0f);
}

void TransformScaler::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    state.snapBypass.set (mods.isCtrlDown());
}
