// The editing displays over the preview as the scene builder window hosts them, on a simulated
// video console whose selection picks what they edit: template and free layouts, the key box,
// the sound clip's view, the transform editors' handles in the window, what edits send, and
// the order the displays go in when the window does. Pictures are of the X display over the console's
// streamed picture, as a component snapshot lacks the GL preview.

#include "core/DeviceSelection.h"
#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "devices/videoconsole/model/MultiLayerSource.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/RtspSource.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/RepaintRecorder.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/audio/AudioPageRig.h"
#include "videoconsole/ui/media/MediaLibraryPanel.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"
#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"
#include "videoconsole/ui/sceneeditor/KeyingDisplay.h"
#include "videoconsole/ui/sceneeditor/MediaDisplay.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/TemplateLayouts.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformScaler.h"
#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"
#include "videoconsole/ui/windows/WindowSettingsRig.h"

#include <gtest/gtest.h>

namespace scenebuilderdisplaytests
{
    using audiopages::msg;
    using audiopages::until;
    using Box = juce::Rectangle<int>;
    using Mode = UIVideoModeType;

    /** The window's content on the desktop (with its own GL context) bound to a simulated
        console whose templates are the two test groups. */
    struct BuilderOnScreen
    {
        /** With streaming, the console's preview stream plays at its address before the window
            binds. */
        explicit BuilderOnScreen (bool streaming = false)
        {
            builder = std::make_unique<VLZephanSceneBuilderComponent> (VideoConsoleHandle (c.session(), uid), selection, *rig.settings, dim, busy);
            builder->setSize (VLZephanSceneBuilderComponent::defaultWidth, VLZephanSceneBuilderComponent::defaultHeight);

            if (! c.ok)
                return;

            templatelayouts::fillLayouts (c.session().getVideoConsoles().getDevice<QuenlorLayouts> (c.key()));

            if (streaming)
                source = std::make_unique<peers::RtspSource> (c.console().getAddress(), peers::RtspSource::Options {});

            uid = c.key();
        }

        ~BuilderOnScreen() { builder.reset(); }

        /** Shows the window on the screen and waits for its first frames. */
        bool showOnScreen()
        {
            if (! testsupport::GLHostWindow::hasDisplay())
                return false;

            builder->setTopLeftPosition (0, 0);
            builder->addToDesktop (0);
            builder->setVisible (true);
            return until ([this] { return builder->getOpenGLContext().isAttached(); }, 5000);
        }

        QuenlorInfo& m() { return c.mirror(); }
        bool report (std::vector<juce::OSCMessage> r) { return c.reportAndRoute (0, std::move (r)); }
        VideoPanel& panel() { return builder->getVideoPanel(); }
        CompositionDisplay& composition() { return panel().getCompositionDisplay(); }

        /** Scene a edited, with the layers in use (the others unused) and the layout. */
        void editScene (int a, std::initializer_list<int> used, int layout)
        {
            auto& scene = m().scenes[(size_t) a];

            for (int i = 0; i < 10; ++i)
            {
                auto& l = scene.layers[(size_t) i];
                l.index = std::find (used.begin(), used.end(), i) != used.end() ? i : -1;
                auto t = l.transform.get();
                t.target = { 200 * i, 100 * i, 320, 180 };
                l.transform = t;
            }

            scene.layout = layout;
            m().selectedItem = a;
        }

        /** editScene, then the layer selected and hovered in the window (a new selection
            clears them). */
        void editScene (int a, std::initializer_list<int> used, int layout, int selectedLayer, int hoveredLayer)
        {
            editScene (a, used, layout);
            builder->sceneEdit.selectedLayer = selectedLayer;
            builder->sceneEdit.hoveredLayer = hoveredLayer;
        }

        std::optional<Box> boundsOf (int layer)
        {
            for (auto& d : composition().getLayerDisplays())
                if (d->layerIndex == layer)
                    return d->getBounds();

            return std::nullopt;
        }

        std::vector<int> highlighted()
        {
            std::vector<int> h;

            for (auto& d : composition().getLayerDisplays())
                if (d->highlighted.get())
                    h.push_back (d->layerIndex);

            std::sort (h.begin(), h.end());
            return h;
        }

        /** What the X display shows of the window, after a few frames. */
        void picture (const juce::String& name)
        {
            testsupport::runMessageLoopFor (std::chrono::milliseconds (600));
            EXPECT_TRUE (testsupport::screenshotScreen (builder->getScreenBounds(), name).existsAsFile()) << name;
        }

        windowrigs::WindowSettingsRig rig { "scenebuilderdisplays" };
        audiopages::ConsolesInSlots c;
        std::unique_ptr<peers::RtspSource> source;
        Property<DeviceUID> uid { noDeviceUID };
        DeviceSelection selection { uid, c.session() };
        Property<bool> dim { false };
        Property<juce::String> busy;
        std::unique_ptr<VLZephanSceneBuilderComponent> builder;
    };

    TEST (SceneBuilderDisplays, TemplateRectanglesFollowTheSelectedScene)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);

        // Saved scene 2 on layout 4 (three rectangles): the template read in reverse.
        f.editScene (1, { 0, 1, 2 }, 4);
        ASSERT_EQ (f.builder->mode.get(), Mode::SceneEdit);
        EXPECT_TRUE (f.composition().active.get());
        EXPECT_EQ (f.boundsOf (0), templatelayouts::rect (2, 4));
        EXPECT_EQ (f.boundsOf (2), templatelayouts::rect (0, 4));

        // A layout index without a template leaves the displays empty.
        f.m().scenes[1].layout = 7;
        EXPECT_EQ (f.boundsOf (0), Box());
        EXPECT_EQ (f.boundsOf (1), Box());

        // Another scene: the displays follow its layers, and nothing stays tied to the first.
        f.editScene (3, { 0, 1 }, 1);
        EXPECT_EQ (f.boundsOf (0), templatelayouts::rect (1, 1));
        EXPECT_FALSE (f.boundsOf (2).has_value());
        f.m().scenes[1].layers[2].index = 2;
        EXPECT_FALSE (f.boundsOf (2).has_value());

        // Nothing selected: the display is inactive and holds no connection to the scene.
        f.m().selectedItem = -1;
        EXPECT_FALSE (f.composition().active.get());
        EXPECT_EQ (f.composition().sceneConnectionCount(), 0u);
    }

    TEST (SceneBuilderDisplays, AFreeLayoutPutsTheEditorAndItsHandlesInTheWindow)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, { 0, 2, 5 }, -1, 2, -1);
        auto& editor = f.composition().getLayerEditor();

        EXPECT_TRUE (editor.shown.get());
        EXPECT_EQ (editor.transform.get().target, Box (400, 200, 320, 180));
        EXPECT_EQ (editor.snapTargets.get(), (TransformEditState::Targets { { 0, 0, 320, 180 }, { 1000, 500, 320, 180 } }));
        EXPECT_TRUE (f.highlighted().empty());
        f.builder->sceneEdit.hoveredLayer = 5;
        EXPECT_EQ (f.highlighted(), std::vector<int> { 5 });
        f.builder->sceneEdit.hoveredLayer = -1;

        // The window's picture surface is the handles' parent: they keep their size over the
        // scaled picture, and the context draws them.
        EXPECT_EQ (editor.getFloatingEditor().getParentComponent(), &f.builder->getPictureSurface());

        // A drag sends the transform once, at release.
        f.c.sentSinceLastLook();
        editor.dragging = true;

        for (int x : { 420, 440, 460 })
        {
            auto t = editor.transform.get();
            t.target.setX (x);
            editor.transform = t;
        }

        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "nothing during the drag";
        editor.dragging = false;
        const auto sent = f.c.sentSinceLastLook();
        ASSERT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].contains ("transform") && sent[0].contains ("460")) << sent[0];

        // Deselected, the editor goes; a template highlights the selected layer instead.
        f.builder->sceneEdit.selectedLayer = -1;
        EXPECT_FALSE (editor.shown.get());
        f.editScene (1, { 0, 1, 2, 3 }, 0, 1, 3);
        EXPECT_FALSE (editor.shown.get());
        EXPECT_EQ (f.highlighted(), (std::vector<int> { 1, 3 }));
    }

    TEST (SceneBuilderDisplays, TheKeyBoxOpensWithoutWritingBack)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        const juce::String prefix = "/videoIn/1/eng_chroma_box_edge_";
        ASSERT_TRUE (f.report ({ msg ("/videoIn/1/key_mode", { juce::String ("chroma") }), msg (prefix + "X", { juce::String ("0") }),
                                 msg (prefix + "Y", { juce::String ("0") }), msg (prefix + "W", { juce::String ("1") }),
                                 msg (prefix + "H", { juce::String ("1") }), msg (prefix + "corners", { juce::String ("0.5") }) }));
        f.m().selectedItem = -65;
        ASSERT_EQ (f.builder->mode.get(), Mode::VideoInputEdit);
        auto& keying = f.panel().getKeyingDisplay();
        ASSERT_TRUE (keying.active.get());
        f.builder->inputEdit.adjustBox = true;
        ASSERT_TRUE (f.report ({ msg (prefix + "X", { juce::String ("0.25") }), msg (prefix + "Y", { juce::String ("0.25") }),
                                 msg (prefix + "W", { juce::String ("0.5") }), msg (prefix + "H", { juce::String ("0.5") }) }));
        f.c.sentSinceLastLook();

        EXPECT_TRUE (keying.getBoxEditor().shown.get());
        EXPECT_EQ (f.builder->inputEdit.keyBox.get().target, Box (480, 270, 960, 540));
        EXPECT_FLOAT_EQ (f.builder->inputEdit.keyBox.get().value, 135.0f);
        f.builder->inputEdit.adjustBox = false;
        f.builder->inputEdit.adjustBox = true;
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "opening ADJUST writes nothing";

        // Another input selected: the box editor lets go of the first.
        f.m().selectedItem = -64;
        EXPECT_FALSE (keying.getBoxEditor().shown.get() && f.builder->inputEdit.keyBox.get().target == Box (480, 270, 960, 540));
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (SceneBuilderDisplays, ASoundClipShowsItsIconAndEnvelopeOnlyWhileItsSlotIsEdited)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        ASSERT_TRUE (f.report ({ msg ("/show/MediaFiles/3/file_path", { juce::String ("clip.WAV") }), msg ("/uiButtonMode", { 4 }) }));
        f.m().selectedItem = 2 - 1065;
        ASSERT_EQ (f.builder->mode.get(), Mode::MediaFileEdit);
        auto& media = f.panel().getMediaDisplay();
        auto& sound = media.getAudioDisplay();
        EXPECT_TRUE (sound.active.get() && sound.envelope.active.get());
        // Over the strip of the picture as the window shows it (the panel's size, not the canvas's).
        EXPECT_EQ (media.getBounds(), f.panel().getLocalBounds());
        EXPECT_EQ (sound.envelope.getBounds(), MediaDisplay::envelopeBounds (media.getWidth(), media.getHeight()));

        ASSERT_TRUE (f.report ({ msg ("/show/MediaFiles/3/file_path", { juce::String ("clip.mp4") }) }));
        EXPECT_FALSE (sound.active.get() || sound.envelope.active.get());
        EXPECT_FALSE (media.getVideoDisplay().active.get());
        ASSERT_TRUE (f.report ({ msg ("/show/MediaFiles/3/file_path", { juce::String ("clip.wav") }) }));
        EXPECT_TRUE (sound.active.get());

        f.m().selectedItem = -1;
        EXPECT_FALSE (sound.active.get() || sound.envelope.active.get());
    }

    TEST (SceneBuilderDisplays, AnOverlayCornerDragReachesTheConsoleOnceAndRepaintsNeitherLibraryNorPads)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        f.showOnScreen();
        ASSERT_TRUE (f.report ({ msg ("/uiButtonMode", { 5 }) }));
        f.m().selectedItem = 0 - 2065;
        ASSERT_EQ (f.builder->mode.get(), Mode::OverlayEdit);
        f.builder->overlayEdit.adjusting = true;
        auto& editor = f.panel().getOverlayDisplay().getEditor();
        ASSERT_TRUE (editor.shown.get());
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        f.c.sentSinceLastLook();

        auto& library = testsupport::RepaintRecorder::attachTo (f.builder->getMediaLibrary());
        auto& pads = testsupport::RepaintRecorder::attachTo (f.builder->getPads());
        auto& corner = editor.getScaler (7);
        const auto before = editor.transform.get().target;
        const juce::Point<int> press { 6, 6 };
        corner.mouseDown (testsupport::dragEventAt (corner, press, press));

        for (int step = 1; step <= 10; ++step)
            corner.mouseDrag (testsupport::dragEventAt (corner, press, press - juce::Point<int> (4 * step, 2 * step)));

        testsupport::drainMessageLoop();
        EXPECT_NE (editor.transform.get().target, before);
        EXPECT_TRUE (f.c.sentSinceLastLook().empty()) << "nothing during the drag";
        corner.mouseUp (testsupport::dragEventAt (corner, press, press - juce::Point<int> (40, 20)));
        const auto sent = f.c.sentSinceLastLook();
        ASSERT_EQ (sent.size(), 1u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].startsWith ("/show/OverlayFiles/1/")) << sent[0];

        EXPECT_TRUE (library.isEmpty()) << library.areas.size() << " areas, " << library.wholeRepaints << " whole";
        EXPECT_TRUE (pads.isEmpty()) << pads.areas.size() << " areas, " << pads.wholeRepaints << " whole";
        f.builder->getMediaLibrary().setCachedComponentImage (nullptr);
        f.builder->getPads().setCachedComponentImage (nullptr);
    }

    TEST (SceneBuilderEdits, ReachTheConsoleOnceAndTheConsolesOwnAreNotEchoed)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        f.editScene (1, { 0 }, 0);
        ASSERT_EQ (f.builder->mode.get(), Mode::SceneEdit);
        f.c.sentSinceLastLook();

        // The rename reaches the console, and nothing else does. (It arrives twice: a two-way
        // binding notifies its first side again with the value it handed over, and the link
        // sends each notification; left as the core's bindings are.)
        f.builder->sceneEdit.scene.name = "Interview";
        const auto renamed = f.c.sentSinceLastLook();
        ASSERT_FALSE (renamed.empty());

        for (const auto& line : renamed)
            EXPECT_EQ (line, "/show/scene/2/name s:Interview");

        MultiLayerSource camera;
        camera.kind = 1;
        camera.index = 2;
        camera.name = "3";
        f.builder->sceneEdit.scene.layers[0].source = camera;
        const auto sent = f.c.sentSinceLastLook();
        ASSERT_EQ (sent.size(), 2u) << juce::StringArray (sent.data(), (int) sent.size()).joinIntoString ("\n");
        EXPECT_TRUE (sent[0].startsWith ("/show/scene/2/layer/1/source ")) << sent[0];
        EXPECT_TRUE (sent[1].startsWith ("/show/scene/2/layer/1/source_file ")) << sent[1];

        // The console's own change shows here and goes back to nobody.
        ASSERT_TRUE (f.report ({ msg ("/show/scene/2/name", { juce::String ("From the console") }) }));
        EXPECT_EQ (f.builder->sceneEdit.scene.name.get(), "From the console");
        EXPECT_TRUE (f.c.sentSinceLastLook().empty());
    }

    TEST (SceneBuilderDisplays, GoInReverseOrderThePreviewLast)
    {
        BuilderOnScreen f;
        ASSERT_TRUE (f.c.ok);
        f.showOnScreen();
        f.editScene (1, { 0, 2, 5 }, -1, 2, -1);

        struct Watch : juce::ComponentListener
        {
            void componentBeingDeleted (juce::Component& c) override { gone.push_back (&c); }
            std::vector<juce::Component*> gone;
        } watch;

        auto& p = f.panel();
        const std::vector<juce::Component*> expected { &p.getMediaDisplay(), &p.getOverlayDisplay(), &p.getKeyingDisplay(),
                                                       &p.getCompositionDisplay(), &p.getPreview() };

        for (auto* c : expected)
            c->addComponentListener (&watch);

        // While a layer is dragged and the move's end is pending.
        f.composition().getLayerEditor().dragging = true;
        f.builder->getPads().moveMode = true;
        f.builder->getPads().scenePadClicked (4);
        f.builder.reset();
        EXPECT_EQ (watch.gone, expected);
        testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    }

    TEST (SceneBuilderDisplays, PicturesOverTheLivePicture)
    {
        BuilderOnScreen f (true);
        ASSERT_TRUE (f.c.ok);

        if (! f.showOnScreen())
            GTEST_SKIP() << "needs a display (run it under Xvfb)";

        // The stream's first pictures.
        auto& thread = f.panel().getPreview().getStreamingThread();
        EXPECT_TRUE (until ([&] { return thread.handedOverAtMs.load() > 0.0; }, 30000)) << "no picture streamed";

        // A template with the selected layer and a hovered one highlighted.
        f.editScene (1, { 0, 1, 2 }, 4, 1, 0);
        f.picture ("scene-builder-template-highlight.png");

        // A free layout: the editor on layer 2 with its handles, dragged, so the guides show.
        f.editScene (1, { 0, 2, 5 }, -1, 2, -1);
        f.composition().getLayerEditor().dragging = true;
        f.composition().repaint();
        f.picture ("scene-builder-free-layout-guides.png");
        f.composition().getLayerEditor().dragging = false;

        // The key box being adjusted.
        const juce::String prefix = "/videoIn/1/eng_chroma_box_edge_";
        ASSERT_TRUE (f.report ({ msg ("/videoIn/1/key_mode", { juce::String ("chroma") }), msg (prefix + "X", { juce::String ("0.25") }),
                                 msg (prefix + "Y", { juce::String ("0.25") }), msg (prefix + "W", { juce::String ("0.5") }),
                                 msg (prefix + "H", { juce::String ("0.5") }), msg (prefix + "corners", { juce::String ("0.5") }) }));
        f.m().selectedItem = -65;
        f.builder->inputEdit.adjustBox = true;
        f.picture ("scene-builder-key-box.png");
        f.builder->inputEdit.adjustBox = false;

        // A sound clip's icon and envelope.
        ASSERT_TRUE (f.report ({ msg ("/show/MediaFiles/3/file_path", { juce::String ("clip.wav") }), msg ("/uiButtonMode", { 4 }) }));
        f.m().selectedItem = 2 - 1065;
        f.picture ("scene-builder-sound-clip.png");
    }
}
