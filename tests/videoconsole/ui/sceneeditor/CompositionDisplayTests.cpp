// The composition layer of the scene builder's picture over a simulated video console, with the
// scene edit of the GL host: the layers' rectangles from the console's templates and from the
// layers' transforms, highlights, the layer editor of a free layout, what a drag shows and
// sends, and what an inactive display lets go of.

#include "core/BoundedNumbers.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "support/SceneBuilderStandIn.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/TemplateLayouts.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformPositioner.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

namespace compositiondisplaytests
{
    using Box = juce::Rectangle<int>;

    using templatelayouts::fillLayouts;
    using templatelayouts::rect;

    struct CompositionOnConsole
    {
        CompositionOnConsole()
        {
            if (! c.ok)
                return;

            fillLayouts (c.session().getVideoConsoles().getDevice<QuenlorLayouts> (c.key()));
            host.selectedDevice = c.key();
        }

        ~CompositionOnConsole()
        {
            display.active = false;
            host.chooseScene (c.mirror(), -1);
        }

        /** Edits the scene (or the live composition) with the layers in use and the layout. */
        void edit (int sceneIndex, std::initializer_list<int> used, int layout)
        {
            host.chooseScene (c.mirror(), sceneIndex);
            auto& scene = host.sceneEdit.scene;
            scene.layout = layout;

            for (int i = 0; i < 10; ++i)
            {
                auto& l = scene.layers[(size_t) i];
                const bool inUse = std::find (used.begin(), used.end(), i) != used.end();
                auto t = l.transform.get();
                t.target = { 200 * i, 100 * i, 320, 180 };
                l.transform = t;
                l.index = inUse ? i : -1;
            }

            display.active = true;
        }

        /** The rectangle shown for the layer, or nothing when it has no display. */
        std::optional<Box> boundsOf (int layer)
        {
            for (auto& d : display.getLayerDisplays())
                if (d->layerIndex == layer)
                    return d->getBounds();

            return std::nullopt;
        }

        std::vector<int> highlighted()
        {
            std::vector<int> h;

            for (auto& d : display.getLayerDisplays())
                if (d->highlighted.get())
                    h.push_back (d->layerIndex);

            std::sort (h.begin(), h.end());
            return h;
        }

        audiopages::ConsolesInSlots c;
        testsupport::SceneBuilderStandIn host { 1280, 720 };
        CompositionDisplay display { VideoConsoleHandle (c.session(), host.selectedDevice), host.sceneEdit };
    };

    TEST (CompositionDisplay, TakesTheTemplatesRectanglesReversedForASavedScene)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);

        f.edit (2, { 0, 1, 2 }, 4);
        EXPECT_EQ (f.boundsOf (0), rect (2, 4));
        EXPECT_EQ (f.boundsOf (1), rect (1, 4));
        EXPECT_EQ (f.boundsOf (2), rect (0, 4));

        f.edit (-1, { 0, 1, 2, 3 }, 4);
        EXPECT_EQ (f.boundsOf (0), rect (0, 4));
        EXPECT_EQ (f.boundsOf (2), rect (2, 4));
        EXPECT_EQ (f.boundsOf (3), Box()) << "beyond the template's rectangles";

        f.edit (-1, { 0, 1 }, 7);
        EXPECT_EQ (f.boundsOf (0), Box()) << "no such template";
        EXPECT_EQ (f.boundsOf (1), Box());
        EXPECT_FALSE (f.display.getLayerEditor().shown.get());
    }

    TEST (CompositionDisplay, RectanglesAsLargeAsTheConsolesIntsAreShownWithinBounds)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        constexpr auto most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
        constexpr auto reach = Bounded::maxPixels;

        // A template whose crop spans every int and whose scale is as large as the catalogue's
        // text can make it, and one with a NaN scale.
        auto& layouts = f.c.session().getVideoConsoles().getDevice<QuenlorLayouts> (f.c.key());
        auto& rectangles = layouts.groups[0].layouts[0].rectangles;
        rectangles[0].left = least;
        rectangles[0].top = most;
        rectangles[0].cropL = -1;
        rectangles[0].cropR = most;
        rectangles[0].cropT = least;
        rectangles[0].cropB = most;
        rectangles[0].scale = (float) most;
        rectangles[1].scale = std::numeric_limits<float>::quiet_NaN();

        f.edit (-1, { 0, 1 }, 0);
        EXPECT_EQ (f.boundsOf (0), (Box { -reach, reach, reach, reach }));
        EXPECT_EQ (f.boundsOf (1), (Box { 100, 10, 0, 0 }));

        // A free layout's layers as the console's transforms place them.
        f.edit (-1, { 0, 1, 2 }, -1);
        const Box reported[] = { { least, least, most, most }, { most, most, most, most }, { 150000000, 10, 150000000, 20 } };

        for (size_t i = 0; i < std::size (reported); ++i)
        {
            auto t = f.host.sceneEdit.scene.layers[i].transform.get();
            t.target = reported[i];
            f.host.sceneEdit.scene.layers[i].transform = t;
        }

        EXPECT_EQ (f.boundsOf (0), (Box { -reach, -reach, reach, reach }));
        EXPECT_EQ (f.boundsOf (1), (Box { reach, reach, reach, reach }));
        EXPECT_EQ (f.boundsOf (2), (Box { reach, 10, reach, 20 }));
        EXPECT_EQ (f.host.sceneEdit.scene.layers[1].transform.get().target, reported[1]) << "shown, not changed";

        // Selecting one snaps against the others' rectangles: nothing overflows on the way.
        f.host.sceneEdit.selectedLayer = 2;
        EXPECT_TRUE (f.display.getLayerEditor().shown.get());
        EXPECT_EQ (f.display.getLayerEditor().getPositioner().getBounds(), (Box { reach, 10, reach, 20 }));
    }

    TEST (CompositionDisplay, PutsTheEditorOnTheSelectedLayerOfAFreeLayout)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.host.sceneEdit.selectedLayer = 2;
        f.edit (-1, { 0, 2, 5 }, -1);
        auto& editor = f.display.getLayerEditor();

        EXPECT_TRUE (editor.shown.get());
        EXPECT_EQ (editor.transform.get().target, Box (400, 200, 320, 180));
        EXPECT_EQ (editor.snapTargets.get(), (TransformEditState::Targets { { 0, 0, 320, 180 }, { 1000, 500, 320, 180 } }));
        EXPECT_EQ (f.boundsOf (5), Box (1000, 500, 320, 180));
        EXPECT_TRUE (f.highlighted().empty());

        // Matched by layer, not by place in the list: hovering 2 is the second display.
        f.host.sceneEdit.hoveredLayer = 5;
        EXPECT_EQ (f.highlighted(), std::vector<int> { 5 });
        f.host.sceneEdit.hoveredLayer = 2;
        EXPECT_EQ (f.highlighted(), std::vector<int> { 2 });
        f.host.sceneEdit.hoveredLayer = -1;

        // The editor moves the layer, and the layer's display follows.
        auto t = editor.transform.get();
        t.target = { 10, 20, 300, 200 };
        editor.transform = t;
        EXPECT_EQ (f.host.sceneEdit.scene.layers[2].transform.get().target, Box (10, 20, 300, 200));
        EXPECT_EQ (f.boundsOf (2), Box (10, 20, 300, 200));

        f.host.sceneEdit.selectedLayer = -1;
        EXPECT_FALSE (editor.shown.get());

        f.host.sceneEdit.selectedLayer = 1;
        f.host.sceneEdit.scene.layout = 0;
        EXPECT_FALSE (editor.shown.get());
        f.host.sceneEdit.hoveredLayer = 3;
        f.edit (-1, { 0, 1, 2, 3 }, 0);
        EXPECT_EQ (f.highlighted(), (std::vector<int> { 1, 3 }));
    }

    TEST (CompositionDisplay, ADragShowsTheGuidesAndHoldsTheTransformUntilRelease)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.host.sceneEdit.selectedLayer = 2;
        f.edit (2, { 0, 2, 5 }, -1);
        f.c.sentSinceLastLook();
        auto& editor = f.display.getLayerEditor();
        auto& layer = f.host.sceneEdit.scene.layers[2];

        editor.dragging = true;
        EXPECT_TRUE (f.display.editable.get());
        EXPECT_TRUE (layer.transformSendHold.get());

        juce::Image image (juce::Image::ARGB, 1920, 1080, true);
        {
            juce::Graphics g (image);
            f.display.paintOverChildren (g);
        }
        // The frame (96, 54, 1728, 972) and the tick left of it.
        EXPECT_EQ (image.getPixelAt (98, 300).getARGB(), 0xffffdf37u);
        EXPECT_EQ (image.getPixelAt (80, 540).getARGB(), 0xffffdf37u);
        EXPECT_EQ (image.getPixelAt (110, 300).getAlpha(), 0);

        for (int x : { 420, 440, 460 })
        {
            auto t = editor.transform.get();
            t.target.setX (x);
            editor.transform = t;
        }

        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "nothing during the drag";
        editor.dragging = false;
        EXPECT_FALSE (f.display.editable.get());
        const auto sent = f.c.sentSinceLastLook();
        ASSERT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].contains ("transform")) << sent[0];
        EXPECT_TRUE (sent[0].contains ("460")) << sent[0];
    }

    TEST (CompositionDisplay, RebuildsWhenALayerGoesAndHoldsNothingWhileInactive)
    {
        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.host.sceneEdit.selectedLayer = 2;
        f.edit (-1, { 0, 2, 5 }, -1);
        f.host.sceneEdit.scene.layers[5].index = -1;
        EXPECT_FALSE (f.boundsOf (5).has_value());
        EXPECT_EQ (f.display.getLayerDisplays().size(), 2u);

        // A layer whose transform has a negative size draws nothing.
        auto t = f.host.sceneEdit.scene.layers[0].transform.get();
        t.target = { 10, 10, -50, 40 };
        f.host.sceneEdit.scene.layers[0].transform = t;
        EXPECT_EQ (f.boundsOf (0), Box());

        f.display.active = false;
        EXPECT_EQ (f.display.sceneConnectionCount(), 0u);
        EXPECT_FALSE (f.display.getLayerEditor().shown.get());
        f.host.sceneEdit.scene.layers[5].index = 5;
        EXPECT_EQ (f.display.getLayerDisplays().size(), 2u) << "an inactive display keeps its last displays";
    }

    TEST (CompositionDisplay, Pictures)
    {
        if (! testsupport::GLHostWindow::hasDisplay())
            GTEST_SKIP() << "no display";

        CompositionOnConsole f;
        ASSERT_TRUE (f.c.ok);
        f.host.sceneEdit.selectedLayer = 1;
        f.edit (-1, { 0, 1 }, 4);
        f.host.sceneEdit.hoveredLayer = 0;
        EXPECT_TRUE (testsupport::renderOverBackground (f.display, "CompositionDisplay-template.png", juce::Colour (0xff304050)).existsAsFile());

        f.host.addAndMakeVisible (f.display);
        f.display.setTransform (juce::AffineTransform::scale (1280.0f / 1920.0f));
        f.host.sceneEdit.hoveredLayer = -1;
        f.edit (-1, { 0, 1, 2 }, -1);
        f.display.getLayerEditor().dragging = true;
        EXPECT_TRUE (testsupport::renderOverBackground (f.host, "CompositionDisplay-free.png", juce::Colour (0xff304050)).existsAsFile());
        f.display.getLayerEditor().dragging = false;
    }
}
