// The transform editor over a live picture in the GL host, driven with mouse events as the
// user makes them: snapping with Ctrl, the distance read-out, where the floating bar goes, the
// host variants, the stretch handles, hiding and showing, and the overlay outline. Pictures of
// each are left in the test image folder.

#include "support/RepaintRecorder.h"
#include "videoconsole/ui/transform/EditorOnScreen.h"
#include "videoconsole/ui/transform/TransformFloatingEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"

#include <gtest/gtest.h>

using transformtests::EditorOnScreen;
using transformtests::layerAt;

#define SKIP_WITHOUT_DISPLAY()                     \
    if (! testsupport::GLHostWindow::hasDisplay()) \
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

TEST (TransformEditorOnScreen, CtrlLetsTheLayerFollowTheMouseWithGuidesAndItsReleaseSnaps)
{
    SKIP_WITHOUT_DISPLAY();
    EditorOnScreen s (0);
    ASSERT_TRUE (s.showPicture());
    s.editor.snapTargets = { { 600, 500, 300, 200 } };
    s.editor.transform = layerAt ({ 100, 100, 400, 300 });
    s.editor.shown = true;

    s.dragLayer ({ 200, 200 }, { { 300, 220 }, { 695, 200 } }, juce::ModifierKeys::ctrlModifier, false);
    EXPECT_EQ (s.editor.transform.get().target, (juce::Rectangle<int> { 595, 100, 400, 300 })) << "no snap with Ctrl";
    EXPECT_TRUE (s.editor.snapBypass.get());
    EXPECT_FALSE (s.editor.guidePath.get().isEmpty()) << "the guide of the snap that would apply";
    EXPECT_TRUE (s.editor.dragging.get());
    s.photograph ("transform-editor-guides-and-distances.png");

    s.editor.getPositioner().modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    EXPECT_EQ (s.editor.transform.get().target.getX(), 600) << "Ctrl released mid-drag: the snap applies at once";

    auto& positioner = s.editor.getPositioner();
    positioner.mouseUp (testsupport::pointerEvent (positioner, positioner, {}, {}, juce::ModifierKeys()));
    EXPECT_FALSE (s.editor.dragging.get());
    EXPECT_TRUE (s.editor.guidePath.get().isEmpty());
    EXPECT_EQ ((int) s.editor.measuredEdges.get().getFlags(), 0);
}

TEST (TransformEditorOnScreen, TheDistanceReadOutShowsTextFromFiftyPixelsAndMeasuresTheEdgesNearThePress)
{
    SKIP_WITHOUT_DISPLAY();
    EditorOnScreen s (0);
    s.editor.shown = true;

    for (const auto& [top, texts] : { std::pair { 30, false }, std::pair { 50, true } })
    {
        SCOPED_TRACE (top);
        s.editor.transform = layerAt ({ 800, top, 320, 180 });
        s.dragLayer ({ 810, top + 10 }, { { 810, top + 10 } }, {}, false);
        EXPECT_EQ ((int) s.editor.measuredEdges.get().getFlags(), juce::Justification::top | juce::Justification::left);

        // The line runs from the canvas top to the layer at x 960; its text would sit right of it.
        EXPECT_GT (transformtests::cyanPixelsIn (s.editor, { 959, 0, 3, top }), 0) << "the line";
        EXPECT_EQ (transformtests::cyanPixelsIn (s.editor, { 965, 0, 150, top - 2 }) > 0, texts) << "the \"" << top << "px\" text";
        s.editor.getPositioner().mouseUp (testsupport::dragEventAt (s.editor.getPositioner(), {}, {}));
    }

    // The lower-right quarter measures the right and bottom edges.
    s.editor.transform = layerAt ({ 400, 300, 400, 200 });
    s.dragLayer ({ 750, 450 }, { { 760, 450 } }, {}, false);
    EXPECT_EQ ((int) s.editor.measuredEdges.get().getFlags(), 18);
    ASSERT_TRUE (s.showPicture());
    s.photograph ("transform-editor-distances-right-bottom.png");
}

TEST (TransformEditorOnScreen, TheFloatingBarSitsBelowTheLayerAboveItNearTheBottomAndInsideNearTheLeft)
{
    SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        const char* what;
        juce::Rectangle<int> layer;
        std::function<bool (juce::Rectangle<int> bar, juce::Rectangle<int> layerInWindow)> holds;
    };

    // The canvas is at half size at (20, 20) of the window; handles sit 2 px inside the layer.
    const Case cases[] {
        { "10 px below", { 800, 400, 320, 180 }, [] (auto bar, auto l) { return bar.getY() == l.getBottom() - 2 + 10 && bar.getCentreX() == l.getCentreX(); } },
        { "10 px above near the bottom", { 800, 900, 320, 180 }, [] (auto bar, auto l) { return bar.getBottom() == l.getY() + 2 - 10; } },
        { "pushed right near the left edge", { 0, 400, 320, 180 }, [] (auto bar, auto) { return bar.getX() == 20; } },
        { "pushed left near the right edge", { 1600, 400, 320, 180 }, [] (auto bar, auto) { return bar.getRight() == 980; } },
    };

    EditorOnScreen s (0);
    s.editor.shown = true;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        s.editor.transform = layerAt (c.layer);
        const auto layerInWindow = s.editor.getPositioner().getScreenBounds() - s.p.window.getScreenPosition();
        const auto bar = s.editor.getFloatingEditor().getBounds();
        EXPECT_EQ (s.editor.getFloatingEditor().getParentComponent(), &s.p.window) << "in the handle parent";
        EXPECT_TRUE (c.holds (bar, layerInWindow)) << "bar " << bar.toString() << ", layer " << layerInWindow.toString();
        EXPECT_EQ (bar.getHeight(), 26);
        EXPECT_EQ (bar.getWidth(), 448);
    }
}

TEST (TransformEditorOnScreen, EachHostKindHasItsBar)
{
    SKIP_WITHOUT_DISPLAY();

    for (int kind : { 0, 1, 2 })
    {
        SCOPED_TRACE (kind);
        EditorOnScreen s (kind);
        ASSERT_TRUE (s.showPicture());
        s.editor.transform = layerAt ({ 560, 300, 800, 450 }, kind == 1 ? 120.0f : 0.0f);
        s.editor.shown = true;
        auto& bar = s.editor.getFloatingEditor();

        EXPECT_EQ (bar.getWidth(), kind == 2 ? 358 : 448);
        EXPECT_EQ (bar.modeButton.isVisible(), kind != 2);
        EXPECT_EQ (bar.cropModeSelector.isVisible(), kind != 2);
        EXPECT_EQ (bar.xySpinner->getX(), kind == 2 ? 0 : 90) << "a keyed input's bar starts with X and Y";
        EXPECT_EQ (bar.cornersSpinner->getWidth(), 75);

        // The mode button flips between moving the layer and its picture.
        if (kind != 2)
        {
            testsupport::triggerClickAndDrain (bar.modeButton);
            EXPECT_EQ (s.editor.editMode.get(), moveContent);
            EXPECT_TRUE (bar.modeButton.getToggleState());
            s.photograph ("transform-editor-bar-kind-" + juce::String (kind) + "-content.png");
            testsupport::triggerClickAndDrain (bar.modeButton);
            EXPECT_EQ (s.editor.editMode.get(), moveLayer);
            EXPECT_FALSE (bar.modeButton.getToggleState());
        }

        s.photograph ("transform-editor-bar-kind-" + juce::String (kind) + ".png");
    }
}

TEST (TransformEditorOnScreen, TheStretchButtonTurnsTheEdgeHandlesIntoBars)
{
    SKIP_WITHOUT_DISPLAY();
    EditorOnScreen s (0);
    ASSERT_TRUE (s.showPicture());
    s.editor.transform = layerAt ({ 560, 300, 800, 450 });
    s.editor.shown = true;
    auto& bar = s.editor.getFloatingEditor();
    auto& topMiddle = s.editor.getScaler (2);
    ASSERT_EQ (topMiddle.getCorner(), 12);

    EXPECT_GT (transformtests::cyanPixelsIn (topMiddle, { 6, 0, 1, 1 }), 0) << "a square in crop mode";

    testsupport::triggerClickAndDrain (bar.cropModeSelector.stretchButton);
    EXPECT_EQ (s.editor.cropType.get(), stretch);
    EXPECT_TRUE (bar.cropModeSelector.stretchButton.getToggleState());
    EXPECT_FALSE (bar.cropModeSelector.cropButton.getToggleState());
    EXPECT_EQ (transformtests::cyanPixelsIn (topMiddle, { 6, 0, 1, 1 }), 0) << "a bar, clear at its top";
    EXPECT_GT (transformtests::cyanPixelsIn (topMiddle, { 6, 6, 1, 1 }), 0);
    EXPECT_EQ (transformtests::cyanPixelsIn (s.editor.getScaler (4), { 0, 6, 1, 1 }), 0) << "the left one is a bar too";
    EXPECT_GT (transformtests::cyanPixelsIn (s.editor.getScaler (0), { 6, 0, 1, 1 }), 0) << "corners stay squares";
    s.photograph ("transform-editor-stretch-handles.png");
}

TEST (TransformEditorOnScreen, HidingAndShowingRestoresTheHandlesAtTheCorners)
{
    SKIP_WITHOUT_DISPLAY();
    EditorOnScreen s (0);
    s.editor.transform = layerAt ({ 400, 200, 800, 600 });
    s.editor.shown = true;
    auto& window = s.p.window;

    const auto corners = [&] {
        std::vector<juce::Point<int>> centres;

        for (size_t i = 0; i < 8; ++i)
            centres.push_back (s.editor.getScaler (i).getBounds().getCentre());

        return centres;
    };

    // Layer at (20 + 200, 20 + 100) in the window, 400 x 300, handles 2 px inside.
    const auto shownAt = corners();
    EXPECT_EQ (shownAt[0], (juce::Point<int> { 222, 122 }));
    EXPECT_EQ (shownAt[7], (juce::Point<int> { 618, 418 }));

    s.editor.shown = false;

    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (window.getIndexOfChildComponent (&s.editor.getScaler (i)), -1);

    EXPECT_EQ (s.editor.getFloatingEditor().getParentComponent(), nullptr);
    EXPECT_FALSE (s.editor.isVisible());

    s.editor.transform = layerAt ({ 0, 0, 400, 400 });
    s.editor.transform = layerAt ({ 400, 200, 800, 600 });
    s.editor.shown = true;
    EXPECT_EQ (corners(), shownAt);

    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ (s.editor.getScaler (i).getParentComponent(), &window);
        EXPECT_TRUE (s.editor.getScaler (i).isVisible());
    }

    EXPECT_EQ (window.getIndexOfChildComponent (&s.editor.getFloatingEditor()), window.getNumChildComponents() - 1)
        << "on top of the handle parent";
}

TEST (TransformEditorOnScreen, AnOverlayShowsDashedArcsOnlyAtRoundedCorners)
{
    SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        int kind;
        float radius;
        bool dashes;
    };

    for (const auto& c : { Case { 1, 0.0f, false }, Case { 1, 200.0f, true }, Case { 2, 200.0f, true }, Case { 0, 200.0f, false },
                           Case { 1, std::numeric_limits<float>::quiet_NaN(), false } })
    {
        SCOPED_TRACE (juce::String (c.kind) + " " + juce::String (c.radius));
        EditorOnScreen s (c.kind);
        s.editor.transform = layerAt ({ 400, 200, 800, 500 }, c.radius);
        s.editor.shown = true;
        auto& positioner = s.editor.getPositioner();
        const auto inside = positioner.getLocalBounds().reduced (15);
        int drawn = 0;
        const auto image = positioner.createComponentSnapshot (positioner.getLocalBounds(), false, 1.0f);

        for (int y = inside.getY(); y < inside.getBottom(); y += 2)
            for (int x = inside.getX(); x < inside.getRight(); x += 2)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++drawn;

        EXPECT_EQ (drawn > 0, c.dashes);

        if (c.kind == 1 && c.radius == 200.0f)
        {
            ASSERT_TRUE (s.showPicture());
            s.photograph ("transform-editor-overlay-dashed-corners.png");
        }
    }
}

TEST (TransformEditorOnScreen, TheCornerSpinnerHoldsTheTransformOfAnOverlayOnly)
{
    SKIP_WITHOUT_DISPLAY();

    for (int kind : { 0, 1 })
    {
        SCOPED_TRACE (kind);
        EditorOnScreen s (kind);
        s.editor.shown = true;
        auto& bar = s.editor.getFloatingEditor();

        for (juce::Component* spinner : { (juce::Component*) bar.cornersSpinner.get(), (juce::Component*) &bar.xySpinner->xSpinner })
        {
            auto& caption = dynamic_cast<Spinner<float>*> (spinner) != nullptr ? dynamic_cast<Spinner<float>*> (spinner)->getCaptionLabel()
                                                                               : dynamic_cast<Spinner<int>*> (spinner)->getCaptionLabel();
            spinner->mouseDown (testsupport::pointerEvent (caption, caption, { 5, 5 }, { 5, 5 }, juce::ModifierKeys::leftButtonModifier));
            const bool held = s.editor.dragging.get();
            spinner->mouseUp (testsupport::pointerEvent (caption, caption, { 5, 5 }, { 5, 5 }, juce::ModifierKeys()));

            if (spinner == bar.cornersSpinner.get())
                EXPECT_EQ (held, kind == 1) << "the corner spinner";
            else
                EXPECT_TRUE (held) << "the position spinners always";

            EXPECT_FALSE (s.editor.dragging.get());
        }
    }
}

TEST (TransformEditorOnScreen, ACornerDragStepRepaintsOnlyTheLayersOldAndNewPlacesAndTheReadOut)
{
    SKIP_WITHOUT_DISPLAY();
    EditorOnScreen s (0);
    s.editor.transform = layerAt ({ 300, 200, 640, 360 });
    s.editor.snapTargets = { { 40, 60, 400, 225 }, { 1200, 700, 400, 225 } };
    s.editor.shown = true;
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));

    auto& corner = s.editor.getScaler (7);
    const juce::Point<int> press { 6, 6 };
    corner.mouseDown (testsupport::dragEventAt (corner, press, press));
    corner.mouseDrag (testsupport::dragEventAt (corner, press, press + juce::Point<int> (20, 10)));
    testsupport::drainMessageLoop();

    auto& recorder = testsupport::RepaintRecorder::attachTo (s.editor);
    const auto oldBounds = s.editor.getPositioner().getBounds();
    const auto oldReadout = s.editor.getReadoutArea();
    corner.mouseDrag (testsupport::dragEventAt (corner, press, press + juce::Point<int> (60, 30)));
    const auto newBounds = s.editor.getPositioner().getBounds();
    ASSERT_NE (newBounds, oldBounds);

    juce::RectangleList<int> allowed;

    for (const auto& r : { oldBounds, newBounds, oldReadout, s.editor.getReadoutArea() })
        allowed.add (r);

    EXPECT_EQ (recorder.wholeRepaints, 0);
    EXPECT_FALSE (recorder.areas.empty());

    for (const auto& area : recorder.areas)
        EXPECT_TRUE (allowed.containsRectangle (area)) << area.toString();

    corner.mouseUp (testsupport::dragEventAt (corner, press, press));
    s.editor.setCachedComponentImage (nullptr);
}
