// Snapping, scaling and cropping of a layer on the canvas, worked out without a display: the
// routines directly, and the crop strips driven by presses and drags as a user makes them.

#include "support/MouseEvents.h"
#include "videoconsole/ui/transform/TransformCropper.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformPositioner.h"
#include "videoconsole/ui/transform/TransformScaler.h"
#include "videoconsole/ui/transform/TransformSnapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace transformhandles
{
    using Rect = juce::Rectangle<int>;
    using Transform = QuenlorTypes::TransformInfo;

    struct Snapped
    {
        Rect bounds;
        TransformSnapping::SnapResult snap;
    };

    /** A move step's snap against the targets and the canvas centre. */
    Snapped snapMove (Rect moving, std::vector<Rect> targets)
    {
        Snapped s { moving, {} };

        for (const auto& t : TransformSnapping::withCanvasCentre (std::move (targets)))
            TransformSnapping::snapMovingBounds (t, s.bounds, s.snap);

        return s;
    }

    Transform placed (Rect target, juce::Rectangle<float> crop, Rect source = QuenlorTypes::frameRectangle)
    {
        Transform t;
        t.rect = source;
        t.rectF = crop;
        t.target = target;
        return t;
    }

    /** A press at the strip's centre and a drag by the offset, then the release. */
    void dragStrip (TransformCropper& strip, juce::Point<int> offset, bool ctrl = false)
    {
        const auto press = strip.getLocalBounds().getCentre();
        const juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier | (ctrl ? juce::ModifierKeys::ctrlModifier : 0));
        strip.mouseDown (testsupport::pointerEvent (strip, strip, press, press, mods));
        strip.mouseDrag (testsupport::pointerEvent (strip, strip, press, press + offset, mods));
        strip.mouseUp (testsupport::pointerEvent (strip, strip, press, press + offset, mods));
    }

    bool isFinite (const Transform& t)
    {
        for (const auto v : { t.rectF.getX(), t.rectF.getY(), t.rectF.getWidth(), t.rectF.getHeight(), t.value })
            if (! std::isfinite (v))
                return false;

        return ! t.toWireText().containsIgnoreCase ("nan") && ! t.toWireText().containsIgnoreCase ("inf");
    }

    TEST (TransformSnapping, MovedLayersSnapWithinFifteenPixelsAndTheFirstTargetWins)
    {
        struct Case
        {
            const char* what;
            Rect moving;
            std::vector<Rect> targets;
            Rect expected;
            std::optional<int> snapX, snapY;
        };

        const Case cases[] {
            { "centre 15 px right of the canvas centre snaps", { 875, 100, 200, 100 }, {}, { 860, 100, 200, 100 }, 960, {} },
            { "16 px does not", { 876, 100, 200, 100 }, {}, { 876, 100, 200, 100 }, {}, {} },
            { "both targets in reach: the earlier wins",
              { 310, 700, 200, 50 },
              { { 300, 100, 100, 100 }, { 305, 300, 100, 100 } },
              { 300, 700, 200, 50 },
              300,
              {} },
            { "the canvas centre, being last, loses to a layer",
              { 870, 700, 200, 50 },
              { { 0, 100, 1930, 50 } },
              { 865, 700, 200, 50 },
              965,
              {} },
            { "x and y snap on their own, to different targets",
              { 105, 305, 50, 50 },
              { { 100, 800, 100, 100 }, { 1500, 300, 100, 100 } },
              { 100, 300, 50, 50 },
              150,
              350 },
            { "a bottom-right corner meets a top-left one", { 386, 388, 100, 100 }, { { 500, 500, 10, 10 } }, { 400, 400, 100, 100 }, 500, 500 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto s = snapMove (c.moving, c.targets);
            EXPECT_EQ (s.bounds, c.expected);
            EXPECT_EQ (s.snap.x, c.snapX);
            EXPECT_EQ (s.snap.y, c.snapY);
        }
    }

    TEST (TransformSnapping, GuidesShowOnlyWhatSnapped)
    {
        const auto targets = TransformSnapping::withCanvasCentre ({ { 100, 600, 300, 200 } });

        // No snap: nothing to draw.
        EXPECT_TRUE (TransformSnapping::buildGuidePath ({ 700, 100, 100, 100 }, targets, {}, false, false).isEmpty());

        // Snapped to the canvas centre in x: the full-height bar with its two crosses, and no layer.
        {
            TransformSnapping::SnapResult snap;
            snap.x = 960;
            const auto path = TransformSnapping::buildGuidePath ({ 910, 100, 100, 100 }, targets, snap, false, false);
            EXPECT_TRUE (path.contains (960.0f, 3.0f));
            EXPECT_TRUE (path.contains (960.0f, 1077.0f));
            EXPECT_TRUE (path.contains (960.0f, 540.0f));
            EXPECT_FALSE (path.contains (962.0f, 540.0f)) << "1.5 pixels wide";
            EXPECT_TRUE (path.contains (965.0f, 5.0f)) << "a cross at the top end";

            // Not when vertical guides are off (a top or bottom strip).
            EXPECT_FALSE (TransformSnapping::buildGuidePath ({ 910, 100, 100, 100 }, targets, snap, true, false).contains (960.0f, 540.0f));
        }

        // A left edge on another layer's right edge: one bar over both layers' heights, crosses
        // where it meets their four horizontal edges.
        {
            TransformSnapping::SnapResult snap;
            snap.x = 400;
            const auto path = TransformSnapping::buildGuidePath ({ 400, 100, 200, 100 }, targets, snap, false, false);
            EXPECT_TRUE (path.contains (400.5f, 100.0f + 1.0f));
            EXPECT_TRUE (path.contains (400.5f, 799.0f));
            EXPECT_FALSE (path.contains (400.5f, 820.0f)) << "the bar ends at the other layer's bottom";
            EXPECT_TRUE (path.contains (405.0f, 605.0f)) << "a cross where the bar meets the other layer's top";
            EXPECT_FALSE (path.contains (700.0f, 540.0f)) << "no canvas-centre bar";
        }
    }

    TEST (TransformScaling, CornersSlideAlongTheDiagonalAndStopAtTheCanvasAndTheFixedCorner)
    {
        using J = juce::Justification;
        const juce::Rectangle<float> layer { 100, 100, 400, 300 };

        struct Case
        {
            const char* what;
            juce::Rectangle<float> start;
            float dx, dy;
            int corner;
            juce::Rectangle<float> expected;
        };

        const Case cases[] {
            { "past the bottom edge: truncated to whole pixels", layer, 2000, 2000, J::right | J::bottom, { 100, 100, 1306, 980 } },
            { "past the fixed corner: empty there", layer, -1000, -1000, J::right | J::bottom, { 100, 100, 0, 0 } },
            { "the top-left corner along the diagonal", layer, -40, -30, J::left | J::top, { 60, 70, 440, 330 } },
            { "the top-left corner stops at the left edge", layer, -500, -500, J::left | J::top, { 0, 25, 500, 375 } },
            { "a mouse off the diagonal is projected onto it", layer, 80, 0, J::right | J::bottom, { 100, 100, 451, 338 } },
            { "an edge handle scales nothing", layer, 50, 50, J::right | J::verticallyCentred, {} },
            { "a layer without size has no diagonal", { 100, 100, 0, 300 }, 50, 50, J::right | J::bottom, {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            TransformSnapping::SnapResult snap;
            EXPECT_EQ (scaleCorner (c.start, c.dx, c.dy, c.corner, {}, snap), c.expected);
        }

        // With a target in reach the corner snaps in x and stays on the diagonal.
        TransformSnapping::SnapResult snap;
        const auto snapped = scaleCorner (layer, 140, 0, J::right | J::bottom, { { 600, 900, 10, 10 } }, snap);
        EXPECT_EQ (snap.x, 600);
        EXPECT_EQ (snapped, (juce::Rectangle<float> { 100, 100, 500, 375 }));
    }

    TEST (TransformCropping, StripsCropOrStretchWithinTheirLimits)
    {
        using J = juce::Justification;

        struct Case
        {
            const char* what;
            TransformEditCropType type;
            Transform start;
            int edge;
            juce::Point<int> offset;
            Rect bounds;
            juce::Rectangle<float> crop;
        };

        const Case cases[] {
            { "a crop stops at 10 px", crop, placed ({ 100, 100, 400, 300 }, { 0, 0, 400, 300 }), J::top, { 0, 1000 }, { 100, 390, 400, 10 }, { 0, 290, 400, 10 } },
            { "left by 50 at half scale crops 100 source pixels", crop, placed ({ 480, 270, 960, 540 }, { 0, 0, 1920, 1080 }), J::left, { 50, 0 }, { 530, 270, 910, 540 }, { 100, 0, 1820, 1080 } },
            { "the same in stretch narrows the layer only", stretch, placed ({ 480, 270, 960, 540 }, { 0, 0, 1920, 1080 }), J::left, { 50, 0 }, { 530, 270, 910, 540 }, { 0, 0, 1920, 1080 } },
            { "a full frame cannot be cropped outward", crop, Transform(), J::left, { -50, 0 }, QuenlorTypes::frameRectangle, { 0, 0, 1920, 1080 } },
            { "nor stretched past the canvas", stretch, Transform(), J::bottom, { 0, 70 }, QuenlorTypes::frameRectangle, { 0, 0, 1920, 1080 } },
            { "a bottom edge grows back over the source", crop, placed ({ 100, 100, 400, 300 }, { 0, 0, 400, 300 }), J::bottom, { 0, 60 }, { 100, 100, 400, 360 }, { 0, 0, 400, 360 } },
            // A layer without a crop has no scale: its strips change nothing.
            { "an empty crop divides by nothing", crop, placed ({ 100, 100, 400, 300 }, { 0, 0, 0, 0 }), J::right, { 30, 0 }, { 100, 100, 400, 300 }, { 0, 0, 0, 0 } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            TransformEditor editor (0);
            editor.cropType = c.type;
            editor.transform = c.start;
            dragStrip (editor.getPositioner().getCropper (c.edge), c.offset);

            EXPECT_EQ (editor.transform.get().target, c.bounds);
            EXPECT_EQ (editor.transform.get().rectF, c.crop);
            EXPECT_TRUE (isFinite (editor.transform.get()));
            EXPECT_FALSE (editor.dragging.get());
        }
    }

    TEST (TransformCropping, CtrlFreesTheEdgeAndItsReleaseAppliesTheSnap)
    {
        TransformEditor editor (0);
        editor.snapTargets = { { 100, 300, 300, 200 } };
        editor.transform = placed ({ 600, 100, 400, 300 }, { 0, 0, 400, 300 });

        auto& strip = editor.getPositioner().getCropper (juce::Justification::top);
        const auto press = strip.getLocalBounds().getCentre();
        const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        strip.mouseDown (testsupport::pointerEvent (strip, strip, press, press, ctrl));
        strip.mouseDrag (testsupport::pointerEvent (strip, strip, press, press + juce::Point<int> (0, 195), ctrl));

        EXPECT_EQ (editor.transform.get().target.getY(), 295) << "the edge follows the mouse";
        EXPECT_FALSE (editor.guidePath.get().isEmpty()) << "the guide still shows the snap to y 300";

        strip.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (editor.transform.get().target, (Rect { 600, 300, 400, 100 })) << "released at once onto the snapped edge";
        EXPECT_EQ (editor.transform.get().rectF, (juce::Rectangle<float> { 0, 200, 400, 100 })) << "with the matching crop";
    }

    TEST (TransformPanning, ContentMovesInsideTheCropAndAnEmptyLayerDoesNotPan)
    {
        for (const auto& [start, expectedCropX] : { std::pair { placed ({ 400, 200, 960, 540 }, { 600, 300, 1920, 1080 }, { 0, 0, 3840, 2160 }), 400.0f },
                                                    std::pair { placed ({ 400, 200, 0, 540 }, { 600, 300, 1920, 1080 }, { 0, 0, 3840, 2160 }), 600.0f } })
        {
            TransformEditor editor (0);
            editor.transform = start;
            editor.editMode = moveContent;
            auto& positioner = editor.getPositioner();
            const juce::Point<int> press { 100, 100 };
            positioner.mouseDown (testsupport::dragEventAt (positioner, press, press));
            positioner.mouseDrag (testsupport::dragEventAt (positioner, press, press + juce::Point<int> (100, 0)));
            positioner.mouseUp (testsupport::dragEventAt (positioner, press, press + juce::Point<int> (100, 0)));

            EXPECT_EQ (editor.transform.get().rectF.getX(), expectedCropX) << "100 px right at half size moves the crop 200 left";
            EXPECT_EQ (editor.transform.get().target, start.target);
            EXPECT_TRUE (isFinite (editor.transform.get()));
        }
    }
}   // namespace transformhandles
