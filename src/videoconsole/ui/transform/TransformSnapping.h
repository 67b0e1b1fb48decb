#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

/** Snapping of a dragged layer's edges, corners and centre to the other layers of the canvas
    and to its centre, and the guide lines that show which alignments hold. Everything is in
    canvas pixels (QuenlorTypes::frameRectangle). The routines keep no state: each drag step
    starts with an empty SnapResult and a fresh list of targets. */
namespace TransformSnapping
{
    /** A coordinate snaps when it is at most this far from a target coordinate. */
    inline constexpr int snapThreshold = 15;

    /** Always the last target: the centre of the canvas. */
    inline const juce::Rectangle<int> canvasCentreTarget { 960, 540, 0, 0 };

    /** Which parts of a moved rectangle may snap (juce::Justification flags). */
    enum Anchor : int
    {
        centreAnchor = juce::Justification::horizontallyCentred | juce::Justification::verticallyCentred,
        topLeftAnchor = juce::Justification::left | juce::Justification::top,
        topRightAnchor = juce::Justification::right | juce::Justification::top,
        bottomLeftAnchor = juce::Justification::left | juce::Justification::bottom,
        bottomRightAnchor = juce::Justification::right | juce::Justification::bottom,
        allAnchors = 0x3f
    };

    /** What one drag step snapped to. Once an axis has a value it keeps it: the first match
        wins. */
    struct SnapResult
    {
        std::optional<int> x, y;

        bool complete() const noexcept { return x.has_value() && y.has_value(); }
        bool any() const noexcept { return x.has_value() || y.has_value(); }
    };

    /** The points of a rectangle that others snap to: centre (halves truncated), top-left,
        top-right, bottom-left, bottom-right. */
    std::array<juce::Point<int>, 5> targetPointsOf (juce::Rectangle<int> r);

    /** The targets of a drag step: the given ones, then the canvas centre. */
    std::vector<juce::Rectangle<int>> withCanvasCentre (std::vector<juce::Rectangle<int>> targets);

    /** Moves `moving` (size unchanged) so that its anchors snap to the target's points. */
    void snapMovingBounds (juce::Rectangle<int> target, juce::Rectangle<int>& moving, SnapResult& snap,
                           int anchors = allAnchors);

    /** Snaps one point (a crop strip's moved edge) to the target's points. */
    void snapPoint (juce::Rectangle<int> target, juce::Point<int>& p, SnapResult& snap);

    /** Snaps a scaled corner: the truncated corner is matched against every target's points,
        then put back on the diagonal (through `diagonal`'s two ends) at the snapped x or,
        failing that, the snapped y. */
    void snapCorner (const std::vector<juce::Rectangle<int>>& targets, juce::Point<float>& corner,
                     juce::Line<float> diagonal, SnapResult& snap);

    /** The alignment guides of a rectangle b that snapped: 1.5-pixel bars along the aligned
        edges and centres, with a cross at each end. Empty when nothing snapped. */
    juce::Path buildGuidePath (juce::Rectangle<int> b, const std::vector<juce::Rectangle<int>>& targets,
                               const SnapResult& snap, bool noVerticalGuides, bool noHorizontalGuides);
}
