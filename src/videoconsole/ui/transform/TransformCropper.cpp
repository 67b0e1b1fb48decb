#include "videoconsole/ui/transform/TransformCropper.h"

#include "core/BoundedNumbers.h"
#include "videoconsole/ui/transform/TransformHandles.h"
#include "videoconsole/ui/transform/TransformSnapping.h"

#include <algorithm>
#include <cmath>

TransformCropper::TransformCropper (TransformEditState& s, int e) : state (s), edge (e)
{
    bypassConnection = state.snapBypass.changed.connect ([this] (bool bypassed) {
        if (dragging.get() && ! bypassed)
            apply (proposedBounds);
    });
}

TransformCropper::~TransformCropper() = default;

bool TransformCropper::isVerticalEdge() const noexcept
{
    return edge == juce::Justification::top || edge == juce::Justification::bottom;
}

void TransformCropper::mouseDown (const juce::MouseEvent& e)
{
    state.snapBypass.set (e.mods.isCtrlDown());
    dragStartTransform = TransformHandles::onScreen (state.transform.get());

    const auto& c = dragStartTransform.target;
    const auto& k = dragStartTransform.rectF;
    const auto frame = QuenlorTypes::frameRectangle;
    const bool cropping = state.cropType.get() == crop;

    // The range comes from this press alone. A layer or crop without size along the axis has
    // no scale to keep: its strip then moves nothing (no division by zero).
    minDelta = maxDelta = 0;
    cropScale = 0.0;
    sourceOnCanvas = {};

    if (const auto source = TransformHandles::sourceBoundsOnCanvas (dragStartTransform))
    {
        sourceOnCanvas = *source;
        // A crop a fraction of a pixel wide puts the source picture anywhere a double reaches.
        const auto x0 = Bounded::pixel (source->getX()), y0 = Bounded::pixel (source->getY());
        const auto x1 = Bounded::pixel (source->getRight()), y1 = Bounded::pixel (source->getBottom());
        const auto sx = (double) k.getWidth() / c.getWidth();
        const auto sy = (double) k.getHeight() / c.getHeight();

        switch (edge)
        {
            case juce::Justification::top:
                maxDelta = c.getHeight() - 10;
                minDelta = cropping ? std::max (y0, 0) - c.getY() : -c.getY();
                cropScale = sy;
                break;
            case juce::Justification::bottom:
                maxDelta = cropping ? std::min (frame.getHeight(), y1) - c.getBottom() : frame.getHeight() - c.getBottom();
                minDelta = 10 - c.getHeight();
                cropScale = sy;
                break;
            case juce::Justification::left:
                maxDelta = c.getWidth() - 10;
                minDelta = cropping ? std::max (x0, 0) - c.getX() : -c.getX();
                cropScale = sx;
                break;
            case juce::Justification::right:
                maxDelta = cropping ? std::min (frame.getWidth(), x1) - c.getRight() : frame.getWidth() - c.getRight();
                minDelta = 10 - c.getWidth();
                cropScale = sx;
                break;
            default: break;
        }
    }

    dragging.set (true);
    state.dragging.set (true);
    state.measuredEdges.set (juce::Justification (edge));
}

void TransformCropper::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging.get())
        return;

    const auto offset = (e.position - e.mouseDownPosition).roundToInt();
    auto d = isVerticalEdge() ? offset.y : offset.x;
    d = std::max (std::min (d, maxDelta), minDelta);

    const auto targets = TransformSnapping::withCanvasCentre (state.snapTargets.get());
    TransformSnapping::SnapResult snap;
    const auto c = dragStartTransform.target;

    juce::Rectangle<int> f;
    juce::Point<int> p;

    switch (edge)
    {
        case juce::Justification::top:
            f = { c.getX(), c.getY() + d, c.getWidth(), std::max (c.getHeight() - d, 0) };
            p = { c.getX(), c.getY() + d };
            break;
        case juce::Justification::bottom:
            f = { c.getX(), c.getY(), c.getWidth(), std::max (c.getHeight() + d, 0) };
            p = { c.getX(), c.getY() + f.getHeight() };
            break;
        case juce::Justification::left:
            f = { c.getX() + d, c.getY(), std::max (c.getWidth() - d, 0), c.getHeight() };
            p = { c.getX() + d, c.getY() };
            break;
        default:
            f = { c.getX(), c.getY(), std::max (c.getWidth() + d, 0), c.getHeight() };
            p = { c.getX() + f.getWidth(), c.getY() };
            break;
    }

    for (const auto& target : targets)
    {
        if (snap.complete())
            break;

        TransformSnapping::snapPoint (target, p, snap);
    }

    // The snapped edge is taken only where it still lies over the source picture.
    const bool overSource = isVerticalEdge()
                              ? Bounded::pixel (sourceOnCanvas.getY()) <= p.y && p.y <= Bounded::pixel (sourceOnCanvas.getBottom())
                              : Bounded::pixel (sourceOnCanvas.getX()) <= p.x && p.x <= Bounded::pixel (sourceOnCanvas.getRight());

    proposedBounds = f;

    if (overSource)
    {
        switch (edge)
        {
            case juce::Justification::top:
                proposedBounds = { c.getX(), p.y, c.getWidth(), std::max (f.getBottom() - p.y, 0) };
                break;
            case juce::Justification::bottom:
                proposedBounds = { c.getX(), std::min (c.getY(), p.y), c.getWidth(), std::max (p.y - c.getY(), 0) };
                break;
            case juce::Justification::left:
                proposedBounds = { p.x, c.getY(), std::max (f.getRight() - p.x, 0), c.getHeight() };
                break;
            default:
                proposedBounds = { std::min (p.x, c.getX()), c.getY(), std::max (p.x - c.getX(), 0), c.getHeight() };
                break;
        }
    }

    apply (state.snapBypass.get() ? f : proposedBounds);
    state.guidePath.set (TransformSnapping::buildGuidePath (proposedBounds, targets, snap, isVerticalEdge(), ! isVerticalEdge()));
}

void TransformCropper::apply (juce::Rectangle<int> bounds)
{
    const auto& c = dragStartTransform.target;
    auto k = dragStartTransform.rectF;

    if (state.cropType.get() == crop)
    {
        // The scale stays: the change of size in source pixels.
        const auto s = cropScale;

        switch (edge)
        {
            case juce::Justification::top:
            {
                const auto dh = (double) (c.getHeight() - bounds.getHeight()) * s;
                k = { k.getX(), (float) (k.getY() + dh), k.getWidth(), (float) std::max (k.getHeight() - dh, 0.0) };
                break;
            }
            case juce::Justification::bottom:
            {
                const auto dh = (double) (c.getHeight() - bounds.getHeight()) * s;
                k.setHeight ((float) std::max (k.getHeight() - dh, 0.0));
                break;
            }
            case juce::Justification::left:
            {
                const auto dw = (double) (c.getWidth() - bounds.getWidth()) * s;
                k = { (float) (k.getX() + dw), k.getY(), (float) std::max (k.getWidth() - dw, 0.0), k.getHeight() };
                break;
            }
            default:
            {
                const auto dw = (double) (c.getWidth() - bounds.getWidth()) * s;
                k.setWidth ((float) std::max (k.getWidth() - dw, 0.0));
                break;
            }
        }
    }

    auto t = dragStartTransform;
    t.rectF = k;
    t.target = bounds;

    if (t.rectF != state.transform.value.rectF || t.target != state.transform.value.target)
        state.transform.set (t);
}

void TransformCropper::mouseUp (const juce::MouseEvent&)
{
    dragging.set (false);
    state.dragging.set (false);
    state.measuredEdges.set (juce::Justification (0));
    state.guidePath.set ({});
}

void TransformCropper::paint (juce::Graphics& g)
{
    g.fillAll (TransformHandles::handleColour);
}

void TransformCropper::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    state.snapBypass.set (mods.isCtrlDown());
}
