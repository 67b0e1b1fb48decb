// The transform editor on a scene layer of a remote control linked to the simulated video
// console, bound as the composition display binds it: the console gets a dragged layer's
// transform once, when the drag ends, and a transform it reports is never sent back.

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/osc/VideoConsoleLink.h"
#include "support/MouseEvents.h"
#include "support/WorkCost.h"
#include "videoconsole/ui/transform/TransformCropper.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformHandles.h"
#include "videoconsole/ui/transform/TransformPositioner.h"
#include "videoconsole/ui/transform/TransformScaler.h"

namespace transformlink
{
    /** A record's transform in the editor of its kind (0 a scene layer, 1 an overlay, which
        outlines the whole layer), bound as the displays bind it: the transform both ways, the
        drag flag onto the record's send hold. */
    template <typename Record>
    struct BoundEditor
    {
        explicit BoundEditor (Record& r, int hostKind = 0) : record (r), editor (hostKind)
        {
            bindProperties (record.transform, editor.transform, &bindings);
            bindings.emplace_back (editor.dragging.changed.connect ([this] (bool held) { record.transformSendHold.set (held); }));
            editor.shown = true;
        }

        Record& record;
        TransformEditor editor;
        std::vector<sigslot::scoped_connection> bindings;
    };

    const char* const layerTransform = "/show/scene/1/layer/2/transform";
}

using TransformEditorOverOsc = VideoConsoleLink;
using transformlink::BoundEditor;

TEST_F (TransformEditorOverOsc, ACornerDragSendsTheLayersTransformOnceAtTheRelease)
{
    auto& layer = remote->model.scenes[0].layers[1];
    BoundEditor bound (layer);
    ASSERT_TRUE (console.report (transformlink::layerTransform, { str ("0 0 1920 1080 | 0 0 1920 1080 | 100 100 400 300 | 0") }));
    routed();
    ASSERT_EQ (bound.editor.getPositioner().getBounds(), (juce::Rectangle<int> { 100, 100, 400, 300 }));
    ASSERT_TRUE (quiet()) << "a reported transform is not sent back";

    auto& corner = bound.editor.getScaler (7);
    ASSERT_EQ (corner.getCorner(), 18);
    const juce::Point<int> press { 6, 6 };
    corner.mouseDown (testsupport::dragEventAt (corner, press, press));

    for (int step = 1; step <= 10; ++step)
        corner.mouseDrag (testsupport::dragEventAt (corner, press, press + juce::Point<int> (step * 16, step * 12)));

    testsupport::drainMessageLoop();
    EXPECT_TRUE (layer.transformSendHold.get());
    EXPECT_EQ (layer.transform.get().target, (juce::Rectangle<int> { 100, 100, 560, 420 })) << "the model follows the drag";
    EXPECT_TRUE (quiet()) << "nothing is sent during the drag";

    corner.mouseUp (testsupport::dragEventAt (corner, press, press + juce::Point<int> (160, 120)));
    EXPECT_EQ (nextSent(), juce::String (transformlink::layerTransform) + " s:0 0 1920 1080 | 0 0 1920 1080 | 100 100 560 420 | 0");
    EXPECT_TRUE (quiet()) << "once";
}

TEST_F (TransformEditorOverOsc, TransformsTheConsoleReportsMoveTheHandlesAndNothingGoesBack)
{
    auto& layer = remote->model.scenes[0].layers[1];
    BoundEditor bound (layer);

    const struct
    {
        const char* text;
        juce::Rectangle<int> positioner;
    } reports[] = {
        { "0 0 1920 1080 | 0 0 1920 1080 | 300 200 640 360 | 0", { 300, 200, 640, 360 } },
        { "0 0 1920 1080 | 0 0 1920 1080 | 10 10 -50 -40 | 0", { 10, 10, 0, 0 } },
        { "0 0 100000 100000 | 0 0 100000 100000 | -50000 -50000 100000 100000 | 0", { -50000, -50000, 100000, 100000 } },
        { "0 0 1920 1080 | 0 0 1920 1080 | 20 30 400 300 | nan", { 20, 30, 400, 300 } },
        { "0 0 0 0 | 0 0 0 0 | 0 0 0 0 | 0", { 0, 0, 0, 0 } },
    };

    for (const auto& r : reports)
    {
        SCOPED_TRACE (r.text);
        ASSERT_TRUE (console.report (transformlink::layerTransform, { str (r.text) }));
        routed();
        testsupport::drainMessageLoop();

        const auto t = layer.transform.get().target;
        EXPECT_EQ (t.withSize (std::max (t.getWidth(), 0), std::max (t.getHeight(), 0)), r.positioner)
            << "as read; a text the model refuses leaves what it had";
        EXPECT_EQ (bound.editor.getPositioner().getBounds(), r.positioner);
        EXPECT_EQ (bound.editor.transform.get().target, t);
        bound.editor.getPositioner().repaint();
        EXPECT_TRUE (quiet());
    }
}

TEST_F (TransformEditorOverOsc, AnOverlayAsLargeAsAnIntReachesIsOutlinedAtOnceAndKeptAsReported)
{
    auto& overlay = remote->model.overlays[0];
    BoundEditor bound (overlay, 1);
    constexpr auto most = Bounded::maxPixels;

    const struct
    {
        const char* text;
        juce::Rectangle<int> reported, positioner;
    } reports[] = {
        { "0 0 1920 1080 | 0 0 1920 1080 | 0 0 150000000 150000000 | 0", { 0, 0, 150000000, 150000000 }, { 0, 0, most, most } },
        { "0 0 1920 1080 | 0 0 1920 1080 | -2147483648 -2147483648 2147483647 2147483647 | 540",
          { -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647 },
          { -most, -most, most, most } },
        { "2147483647 2147483647 2147483647 2147483647 | 3e38 -3e38 3e38 nan | 2147483000 100 2147483647 2147483647 | 540",
          { 2147483000, 100, 2147483647, 2147483647 },
          { most, 100, most, most } },
    };

    for (const auto& r : reports)
    {
        SCOPED_TRACE (r.text);
        ASSERT_TRUE (console.report ("/show/OverlayFiles/1/transform", { str (r.text) }));
        routed();
        testsupport::drainMessageLoop();

        ASSERT_EQ (overlay.transform.get().target, r.reported);
        EXPECT_EQ (bound.editor.getPositioner().getBounds(), r.positioner);

        // The outline of the whole layer is drawn at once, in a bounded amount of memory.
        const auto cost = testsupport::measureWork ([&] { juce::ignoreUnused (bound.editor.createComponentSnapshot (bound.editor.getLocalBounds())); });
        EXPECT_LT (cost.threadMilliseconds, testsupport::scaledBudgetMs (100.0));
        EXPECT_LT (cost.peakExtraMegabytes, 50.0);

        // Placing it on screen is not an edit: the model keeps what the console said.
        EXPECT_EQ (overlay.transform.get().target, r.reported);
        EXPECT_TRUE (quiet());

        // An edge dragged on such a layer edits what is on screen, in range.
        auto& top = bound.editor.getPositioner().getCropper (juce::Justification::top);
        const juce::Point<int> press { 4, 4 };
        top.mouseDown (testsupport::dragEventAt (top, press, press));
        top.mouseDrag (testsupport::dragEventAt (top, press, press + juce::Point<int> (0, 40)));
        top.mouseUp (testsupport::dragEventAt (top, press, press + juce::Point<int> (0, 40)));
        const auto edited = overlay.transform.get();
        EXPECT_EQ (TransformHandles::onScreen (edited.target), edited.target);
        EXPECT_TRUE (nextSent().startsWith ("/show/OverlayFiles/1/transform s:"));
        EXPECT_TRUE (quiet());
    }
}
