// The scene builder's picture: which editing display the mode shows, the fit of the console's
// frame into the panel, and the overlay editor over the live picture of an RTSP source on
// loopback, in the GL host as the scene builder will host it.

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/RtspSource.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/EmissionLog.h"
#include "support/MessageLoop.h"
#include "support/SceneBuilderStandIn.h"
#include "support/SessionOnSimulatedBus.h"
#include "support/Snapshot.h"
#include "videoconsole/ui/media/MediaSlotEdit.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"
#include "videoconsole/ui/sceneeditor/CompositionDisplay.h"
#include "videoconsole/ui/sceneeditor/KeyingDisplay.h"
#include "videoconsole/ui/sceneeditor/KeyingState.h"
#include "videoconsole/ui/sceneeditor/MediaDisplay.h"
#include "videoconsole/ui/sceneeditor/OverlayPanel.h"
#include "videoconsole/ui/sceneeditor/SceneEdit.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/transform/TransformEditor.h"
#include "videoconsole/ui/transform/TransformPositioner.h"

#include <gtest/gtest.h>

#include <mutex>

namespace videopaneltests
{
    using Mode = UIVideoModeType;

    /** The panel with the scene builder's editing records, on a session of its own. */
    struct PanelRig
    {
        PanelRig()
        {
            s.start();
            panel = std::make_unique<VideoPanel> (VideoConsoleHandle (*s.session, device), scene, keying, overlay, media, mode);
            panel->setSize (960, 540);
        }

        ~PanelRig() { panel.reset(); }

        /** Which displays are active, in the order composition, keying, overlay, media; each
            must be visible exactly when active. */
        std::vector<bool> activeDisplays()
        {
            const std::pair<bool, bool> d[] {
                { panel->getCompositionDisplay().active.get(), panel->getCompositionDisplay().isVisible() },
                { panel->getKeyingDisplay().active.get(), panel->getKeyingDisplay().isVisible() },
                { panel->getOverlayDisplay().active.get(), panel->getOverlayDisplay().isVisible() },
                { panel->getMediaDisplay().active.get(), panel->getMediaDisplay().isVisible() },
            };
            std::vector<bool> a;

            for (const auto& [active, visible] : d)
            {
                EXPECT_EQ (active, visible);
                a.push_back (active);
            }

            return a;
        }

        testsupport::SessionOnSimulatedBus s;
        Property<DeviceUID> device;
        SceneEdit scene;
        KeyingState keying;
        OverlayEditState overlay;
        MediaSlotEdit media;
        Property<Mode> mode { Mode::Idle };
        std::unique_ptr<VideoPanel> panel;
    };

    TEST (VideoPanel, EachEditingModeShowsItsOneDisplay)
    {
        PanelRig r;
        EXPECT_EQ (r.activeDisplays(), (std::vector<bool> { false, false, false, false }));
        r.panel->active = true;

        const std::vector<std::pair<Mode, std::vector<bool>>> rows {
            { Mode::SceneEdit, { true, false, false, false } },
            { Mode::VideoInputEdit, { false, true, false, false } },
            { Mode::MediaFileEdit, { false, false, false, true } },
            { Mode::OverlayEdit, { false, false, true, false } },
            { Mode::Idle, { false, false, false, false } },
            { Mode::SceneSetup, { false, false, false, false } },
            { Mode::EmptyScene, { false, false, false, false } },
            { Mode::KeyingSetup, { false, false, false, false } },
            { Mode::FadeToBlack, { false, false, false, false } },
            { Mode (42), { false, false, false, false } },
        };

        for (const auto& [m, expected] : rows)
        {
            r.mode = m;
            EXPECT_EQ (r.activeDisplays(), expected) << (int) m;
            EXPECT_TRUE (r.panel->getPreview().isVisible()) << (int) m;
        }
    }

    TEST (VideoPanel, OnlyARealChangeWhileActiveReachesTheDisplays)
    {
        PanelRig r;
        testsupport::EmissionLog log;
        log.watch (r.panel->getCompositionDisplay().active, "composition");
        log.watch (r.panel->getKeyingDisplay().active, "keying");
        log.watch (r.panel->getOverlayDisplay().active, "overlay");
        log.watch (r.panel->getMediaDisplay().active, "media");

        // Inactive, the mode is not followed; the first activation applies the mode of then.
        r.mode = Mode::SceneEdit;
        r.mode = Mode::OverlayEdit;
        EXPECT_TRUE (log.entries.empty());
        r.panel->active = true;
        EXPECT_EQ (log.entries, (std::vector<std::string> { "overlay~", "overlay" }));
        EXPECT_TRUE (r.panel->getPreview().active.get());

        log.entries.clear();
        r.mode.forceSet (Mode::OverlayEdit);
        EXPECT_TRUE (log.entries.empty());
        EXPECT_EQ (r.activeDisplays(), (std::vector<bool> { false, false, true, false }));

        // Deactivated, the displays stay as they were while the preview stops.
        r.panel->active = false;
        EXPECT_FALSE (r.panel->getPreview().active.get());
        r.mode = Mode::SceneEdit;
        EXPECT_TRUE (log.entries.empty());
        EXPECT_EQ (r.activeDisplays(), (std::vector<bool> { false, false, true, false }));
    }

    TEST (VideoPanel, TheConsolesFrameFitsCentred)
    {
        PanelRig r;

        struct Row
        {
            int w, h;
            float scale;
            juce::Point<float> origin;
        };

        for (const auto& row : { Row { 960, 1080, 0.5f, { 0.0f, 270.0f } }, Row { 960, 540, 0.5f, { 0.0f, 0.0f } },
                                 Row { 1000, 400, 400.0f / 1080.0f, { (1000.0f - 1920.0f * 400.0f / 1080.0f) / 2.0f, 0.0f } } })
        {
            r.panel->setSize (row.w, row.h);

            for (juce::Component* d : std::initializer_list<juce::Component*> {
                     &r.panel->getCompositionDisplay(), &r.panel->getKeyingDisplay(), &r.panel->getOverlayDisplay() })
            {
                EXPECT_EQ (d->getBounds(), QuenlorTypes::frameRectangle);
                const auto t = d->getTransform();
                const auto topLeft = juce::Point<float>().transformedBy (t);
                const auto bottomRight = juce::Point<float> (1920.0f, 1080.0f).transformedBy (t);
                EXPECT_NEAR (topLeft.x, row.origin.x, 0.01f) << row.w << "x" << row.h;
                EXPECT_NEAR (topLeft.y, row.origin.y, 0.01f) << row.w << "x" << row.h;
                EXPECT_NEAR (bottomRight.x - topLeft.x, 1920.0f * row.scale, 0.01f);
                EXPECT_NEAR (bottomRight.y - topLeft.y, 1080.0f * row.scale, 0.01f);
            }

            EXPECT_EQ (r.panel->getPreview().getBounds(), juce::Rectangle<int> (row.w, row.h));
            EXPECT_EQ (r.panel->getMediaDisplay().getBounds(), juce::Rectangle<int> (row.w, row.h));
        }
    }

    TEST (VideoPanel, APanelThatHasGoneLeavesNothingOnTheKeyItFollowed)
    {
        PanelRig r;
        const DeviceUID console { 0x7f00005f, DeviceKind::videoConsole };
        r.device = console;
        r.device = noDeviceUID;
        r.panel.reset();
        r.device = console;
        EXPECT_EQ (r.device.changed.slot_count(), 0u);
    }

    TEST (VideoPanel, TheOverlayEditorIsDrawnOverTheLivePicture)
    {
        if (! testsupport::GLHostWindow::hasDisplay())
            GTEST_SKIP() << "needs a display (run it under Xvfb)";

        const juce::String address ("127.80.0.95");
        peers::RtspSource source (address, {});
        ASSERT_TRUE (source.isRunning());

        testsupport::SessionOnSimulatedBus s;
        s.start();
        testsupport::SceneBuilderStandIn window (960, 540);
        SceneEdit scene;
        KeyingState keying;
        OverlayEditState overlay;
        MediaSlotEdit media;
        Property<Mode> mode { Mode::OverlayEdit };
        VideoPanel panel (VideoConsoleHandle (*s.session, window.selectedDevice), scene, keying, overlay, media, mode);
        panel.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (panel);
        window.host (panel.getPreview());
        window.attach();
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return window.framesRendered() > 0; }, std::chrono::milliseconds (30000)));

        QuenlorDevices::Reply reply;
        reply.senderAddress = address;
        reply.text = peers::VideoConsoleDiscoveryPeer::replyXml ("Overlay console", "OV-1", "1.2.3");
        reply.connectionType = QuenlorDevices::ethernet;
        s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
        window.selectedDevice = { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };

        QuenlorTypes::TransformInfo t;
        t.target = { 480, 270, 960, 540 };
        overlay.overlay.transform = t;
        overlay.selectedOverlay = 0;
        overlay.adjusting = true;
        panel.active = true;

        // The live picture as the GL context renders it, read back under the components.
        auto& preview = panel.getPreview();
        std::mutex pictureLock;
        juce::Image picture;
        window.setRenderHooks ({}, [&] {
            const auto v = preview.getViewport();

            if (v.width > 0 && v.height > 0)
            {
                auto image = testsupport::GLHostWindow::readPixels (v.x, v.y, v.width, v.height);
                const std::scoped_lock sl (pictureLock);
                picture = image;
            }
        });

        const auto showsBars = [&] {
            const std::scoped_lock sl (pictureLock);

            if (! picture.isValid())
                return false;

            int coloured = 0;

            for (int i = 0; i < 7; ++i)
            {
                const auto p = picture.getPixelAt ((int) (peers::RtspSource::barCentre (i) * (float) picture.getWidth()),
                                                   picture.getHeight() / 3);
                coloured += std::max ({ p.getRed(), p.getGreen(), p.getBlue() }) > 120 ? 1 : 0;
            }

            return coloured == 7;
        };

        EXPECT_TRUE (testsupport::runMessageLoopUntil (showsBars, std::chrono::milliseconds (30000))) << "no live picture";
        EXPECT_TRUE (panel.getOverlayDisplay().isEditing());
        EXPECT_TRUE (panel.getOverlayDisplay().isVisible());
        EXPECT_TRUE (panel.getOverlayDisplay().getEditor().isVisible());

        // Over it, the guides and the editor as the components paint them (the screen may hold
        // other tests' windows too, so the screenshot is only for looking at).
        const auto layer = panel.createComponentSnapshot (panel.getLocalBounds(), true);
        const auto guide = layer.getPixelAt (48 + 1, 270);   // the left side of the frame at scale 0.5
        EXPECT_GT (guide.getRed(), 200);
        EXPECT_GT (guide.getGreen(), 180);
        EXPECT_LT (guide.getBlue(), 120);
        EXPECT_EQ (panel.getOverlayDisplay().getEditor().getPositioner().getBounds(), juce::Rectangle<int> (480, 270, 960, 540));
        testsupport::screenshotScreen (window.getScreenBounds(), "VideoPanel-overlay-live.png");
        window.setRenderHooks ({}, {});

        panel.active = false;
        window.detach();
    }
}
