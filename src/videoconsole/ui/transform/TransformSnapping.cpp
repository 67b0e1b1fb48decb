#include "videoconsole/ui/transform/TransformSnapping.h"

#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "videoconsole/ui/transform/TransformHandles.h"

#include <cmath>
#include <cstdlib>

namespace TransformSnapping
{
    std::array<juce::Point<int>, 5> targetPointsOf (juce::Rectangle<int> r)
    {
        return { { { r.getX() + r.getWidth() / 2, r.getY() + r.getHeight() / 2 },
                   { r.getX(), r.getY() },
                   { r.getRight(), r.getY() },
                   { r.getX(), r.getBottom() },
                   { r.getRight(), r.getBottom() } } };
    }

    std::vector<juce::Rectangle<int>> withCanvasCentre (std::vector<juce::Rectangle<int>> targets)
    {
        // The other layers' rectangles are the console's numbers: their edges and centres
        // are worked out in ints.
        for (auto& t : targets)
            t = TransformHandles::onScreen (t);

        targets.push_back (canvasCentreTarget);
        return targets;
    }

    namespace
    {
        bool snapsTo (int value, int to) { return std::abs ((long long) value - (long long) to) <= snapThreshold; }

        /** Matches one point against another on the axes still free; true when either fired. */
        bool snapAxes (juce::Point<int>& p, juce::Point<int> to, SnapResult& snap)
        {
            bool fired = false;

            if (! snap.x.has_value() && snapsTo (p.x, to.x))
            {
                p.x = to.x;
                snap.x = to.x;
                fired = true;
            }

            if (! snap.y.has_value() && snapsTo (p.y, to.y))
            {
                p.y = to.y;
                snap.y = to.y;
                fired = true;
            }

            return fired;
        }

        juce::Point<int> anchorPointOf (juce::Rectangle<int> m, int anchor)
        {
            switch (anchor)
            {
                case topLeftAnchor: return m.getTopLeft();
                case topRightAnchor: return m.getTopRight();
                case bottomLeftAnchor: return m.getBottomLeft();
                case bottomRightAnchor: return m.getBottomRight();
                default: return { m.getX() + m.getWidth() / 2, m.getY() + m.getHeight() / 2 };
            }
        }

        void placeAnchorAt (juce::Rectangle<int>& m, int anchor, juce::Point<int> a)
        {
            switch (anchor)
            {
                case topLeftAnchor: m.setPosition (a); break;
                case topRightAnchor: m.setPosition (a.x - m.getWidth(), a.y); break;
                case bottomLeftAnchor: m.setPosition (a.x, a.y - m.getHeight()); break;
                case bottomRightAnchor: m.setPosition (a.x - m.getWidth(), a.y - m.getHeight()); break;
                default: m.setPosition (a.x - m.getWidth() / 2, a.y - m.getHeight() / 2); break;
            }
        }

        bool near (float a, float b) { return std::abs (a - b) <= 0.5f; }

        /** One target's guide along one axis. `Axis` swaps x and y so that a single routine
            serves the vertical and the horizontal guides. */
        struct GuideAxis
        {
            bool vertical;

            float along (juce::Point<float> p) const { return vertical ? p.x : p.y; }
            float across (juce::Point<float> p) const { return vertical ? p.y : p.x; }
            float start (juce::Rectangle<float> r) const { return vertical ? r.getX() : r.getY(); }
            float size (juce::Rectangle<float> r) const { return vertical ? r.getWidth() : r.getHeight(); }
            float crossStart (juce::Rectangle<float> r) const { return vertical ? r.getY() : r.getX(); }
            float crossEnd (juce::Rectangle<float> r) const { return vertical ? r.getBottom() : r.getRight(); }
            float canvasCentre() const { return vertical ? 960.0f : 540.0f; }
            float canvasLength() const { return vertical ? 1080.0f : 1920.0f; }

            juce::Rectangle<float> bar (float at, float from, float length) const
            {
                return vertical ? juce::Rectangle<float> (at, from, 1.5f, length) : juce::Rectangle<float> (from, at, length, 1.5f);
            }

            juce::Point<float> point (float at, float acrossValue) const
            {
                return vertical ? juce::Point<float> (at, acrossValue) : juce::Point<float> (acrossValue, at);
            }
        };

        void addGuide (const GuideAxis& axis, float at, juce::Rectangle<float> bf, juce::Point<float> centre,
                       juce::Rectangle<float> r, juce::RectangleList<float>& bars, std::vector<juce::Point<float>>& markers)
        {
            const auto bStart = axis.start (bf);
            const auto bCentre = axis.along (centre);
            const auto bEnd = bStart + axis.size (bf);

            if (! (near (at, bStart) || near (at, bCentre) || near (at, bEnd)))
                return;

            if (at == axis.canvasCentre())
            {
                bars.add (axis.bar (at, 0.0f, axis.canvasLength()));
                return;
            }

            const bool beyond = axis.crossStart (bf) > axis.crossEnd (r);
            const auto far = beyond ? axis.crossStart (r) : axis.crossEnd (r);
            const auto nearEnd = at == bCentre ? axis.across (centre) : (beyond ? axis.crossEnd (bf) : axis.crossStart (bf));
            const auto top = std::min (nearEnd, far);
            const auto bottom = std::max (nearEnd, far);
            bars.add (axis.bar (at, top, bottom - top));

            // Where the bar's centre line meets the four edges across it.
            for (const auto* edgeOf : { &r, &bf })
                for (const auto edge : { axis.crossStart (*edgeOf), axis.crossEnd (*edgeOf) })
                {
                    const auto lineStart = axis.start (*edgeOf);
                    const auto lineEnd = lineStart + axis.size (*edgeOf);

                    if (edge >= top && edge <= bottom && at >= lineStart && at <= lineEnd)
                        markers.push_back (axis.point (at, edge));
                }

            if (at == bCentre)
                markers.push_back (centre);
        }
    }

    void snapMovingBounds (juce::Rectangle<int> target, juce::Rectangle<int>& moving, SnapResult& snap, int anchors)
    {
        static constexpr int order[] = { centreAnchor, topLeftAnchor, topRightAnchor, bottomLeftAnchor, bottomRightAnchor };

        for (const auto p : targetPointsOf (target))
        {
            if (snap.complete())
                return;

            for (const auto anchor : order)
            {
                if ((anchors & anchor) != anchor || snap.complete())
                    continue;

                auto a = anchorPointOf (moving, anchor);

                if (snapAxes (a, p, snap))
                    placeAnchorAt (moving, anchor, a);
            }
        }
    }

    void snapPoint (juce::Rectangle<int> target, juce::Point<int>& p, SnapResult& snap)
    {
        for (const auto point : targetPointsOf (target))
        {
            if (snap.complete())
                return;

            snapAxes (p, point, snap);
        }
    }

    void snapCorner (const std::vector<juce::Rectangle<int>>& targets, juce::Point<float>& corner, juce::Line<float> diagonal,
                     SnapResult& snap)
    {
        juce::Point<int> q { (int) corner.x, (int) corner.y };

        for (const auto& target : targets)
            for (const auto point : targetPointsOf (target))
            {
                if (snap.complete())
                    break;

                snapAxes (q, point, snap);
            }

        const auto a = diagonal.getStart().toDouble();
        const auto b = diagonal.getEnd().toDouble();

        // The corner stays on the diagonal, so x wins when both axes matched. A diagonal
        // parallel to the snapped axis has no such point: the corner then keeps its own.
        if (snap.x.has_value() && b.x != a.x)
        {
            const auto t = ((double) *snap.x - a.x) / (b.x - a.x);
            corner = { (float) *snap.x, (float) (a.y + t * (b.y - a.y)) };
        }
        else if (snap.y.has_value() && ! snap.x.has_value() && b.y != a.y)
        {
            const auto t = ((double) *snap.y - a.y) / (b.y - a.y);
            corner = { (float) (a.x + t * (b.x - a.x)), (float) *snap.y };
        }
        else
        {
            corner = q.toFloat();
        }
    }

    juce::Path buildGuidePath (juce::Rectangle<int> b, const std::vector<juce::Rectangle<int>>& targets, const SnapResult& snap,
                               bool noVerticalGuides, bool noHorizontalGuides)
    {
        juce::Path path;

        if (! snap.any())
            return path;

        const auto bf = b.toFloat();
        const juce::Point<float> centre { bf.getX() + bf.getWidth() * 0.5f, bf.getY() + bf.getHeight() * 0.5f };
        const auto canvas = QuenlorTypes::frameRectangle.toFloat();

        juce::RectangleList<float> bars;
        std::vector<juce::Point<float>> markers;

        if (snap.x.has_value() && (float) *snap.x == canvas.getCentreX() && ! noVerticalGuides)
        {
            bars.add ({ canvas.getCentreX() - 0.75f, 0.0f, 1.5f, canvas.getHeight() });
            markers.push_back ({ canvas.getCentreX(), 0.0f });
            markers.push_back ({ canvas.getCentreX(), canvas.getHeight() });
        }

        if (snap.y.has_value() && (float) *snap.y == canvas.getCentreY() && ! noHorizontalGuides)
        {
            bars.add ({ 0.0f, canvas.getCentreY() - 0.75f, canvas.getWidth(), 1.5f });
            markers.push_back ({ 0.0f, canvas.getCentreY() });
            markers.push_back ({ canvas.getWidth(), canvas.getCentreY() });
        }

        const GuideAxis vertical { true }, horizontal { false };

        for (const auto& target : targets)
        {
            const auto r = target.toFloat();

            if (! noVerticalGuides)
                for (const auto x : { r.getX(), r.getX() + r.getWidth() * 0.5f, r.getRight() })
                    addGuide (vertical, x, bf, centre, r, bars, markers);

            if (! noHorizontalGuides)
                for (const auto y : { r.getY(), r.getY() + r.getHeight() * 0.5f, r.getBottom() })
                    addGuide (horizontal, y, bf, centre, r, bars, markers);
        }

        for (const auto& bar : bars)
            path.addRectangle (bar);

        for (const auto m : markers)
        {
            path.addLineSegment ({ m.x - 8.0f, m.y - 8.0f, m.x + 8.0f, m.y + 8.0f }, 1.5f);
            path.addLineSegment ({ m.x + 8.0f, m.y - 8.0f, m.x - 8.0f, m.y + 8.0f }, 1.5f);
        }

        return path;
    }
}
