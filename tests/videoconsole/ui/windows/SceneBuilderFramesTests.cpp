// The scene builder window's own GL frames, on the desktop over a simulated video console whose
// RTSP stream plays at its address: a frame comes with each new picture, at most sixty a
// second, and none while nothing changes; keeping them apart never holds the message thread;
// a shader the driver refuses gives the notice for missing OpenGL; the preview streams with
// the credential of the application settings.

#include "core/DeviceSelection.h"
#include "engine/session/VideoConsoleHandle.h"
#include "peers/RtspSource.h"
#include "support/CacheSamplingProbe.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/RefusedShader.h"
#include "support/Sanitizers.h"
#include "support/ScopedEnvironment.h"
#include "support/ScreenCapture.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"
#include "videoconsole/ui/sceneeditor/PadsPanel.h"
#include "videoconsole/ui/sceneeditor/VideoPanel.h"
#include "videoconsole/ui/windows/SceneBuilderRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <iostream>
#include <mutex>
#include <streambuf>

namespace scenebuilderframetests
{
    using audiopages::until;

    /** The window's content on the desktop, bound to the console. */
    struct BuilderShown : scenebuildertests::BuilderOnConsole
    {
        /** False without a display or, when asked to wait for it, when the context gave no
            first frame. */
        bool show (bool waitForAFrame = true)
        {
            if (! c.ok || ! testsupport::GLHostWindow::hasDisplay())
                return false;

            builder->setSize (VLZephanSceneBuilderComponent::defaultWidth, VLZephanSceneBuilderComponent::defaultHeight);
            builder->setTopLeftPosition (0, 0);
            builder->addToDesktop (0);
            builder->setVisible (true);
            bind();
            return ! waitForAFrame || until ([this] { return builder->getFramesBegun() > 0; }, 10000);
        }

        /** Builds the window again (after the settings changed), on a window identity of its
            own: the first window is kept off the screen, bound to nothing. */
        void rebuild()
        {
            first = std::move (builder);
            builder = std::make_unique<VLZephanSceneBuilderComponent> (VideoConsoleHandle (c.session(), secondUid), secondSelection, *settings, dim, busy);
        }

        void bind()
        {
            (first != nullptr ? secondUid : uid) = c.key();
        }

        RTSPComponent& preview() { return builder->getVideoPanel().getPreview(); }

        /** What began over a stretch of time: frames, new pictures, and how long it was. */
        struct Stretch
        {
            int64_t frames = 0, pictures = 0;
            double seconds = 0;
        };

        /** Runs the message loop for at least the time and until the condition holds (or the
            time-out passes), counting what began meanwhile. */
        Stretch measure (std::chrono::milliseconds atLeast, const std::function<bool (const Stretch&)>& enough, int timeoutMs)
        {
            const auto frames0 = builder->getFramesBegun();
            const auto pictures0 = preview().getStreamingThread().picturesHandedOver.load();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            Stretch s;
            const auto update = [&] {
                s.frames = builder->getFramesBegun() - frames0;
                s.pictures = preview().getStreamingThread().picturesHandedOver.load() - pictures0;
                s.seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
            };

            const auto reached = [&] {
                update();
                return s.seconds * 1000.0 >= (double) atLeast.count() && enough (s);
            };

            until (reached, timeoutMs);
            update();
            return s;
        }

        /** Waits until no frame has begun for a second: one asked for before may still be on its
            way on a loaded machine. False when frames never stopped within the time-out. */
        bool framesSettle()
        {
            auto last = builder->getFramesBegun();
            auto quietSince = juce::Time::getMillisecondCounterHiRes();
            const auto quietForASecond = [&] {
                const auto now = juce::Time::getMillisecondCounterHiRes();

                if (const auto n = builder->getFramesBegun(); n != last)
                {
                    last = n;
                    quietSince = now;
                }

                return now - quietSince >= 1000.0;
            };

            return until (quietForASecond, (int) (60000 * testsupport::sanitizerSlowdown));
        }

        /** Frames begun over two seconds in which nothing changes: none, but for one with each
            picture still on its way and one already asked for. */
        void expectNoFramesWhileNothingChanges()
        {
            ASSERT_TRUE (framesSettle()) << "frames never stopped";
            const auto anyStretch = [] (const Stretch&) { return true; };
            const auto s = measure (std::chrono::milliseconds (2000), anyStretch, 60000);
            EXPECT_LE (s.frames, s.pictures + 1) << "over " << s.seconds << " s";
        }

        /** Whether the X display shows the test pattern's bars in the preview, their colours
            scaled by `shade` (less than 1 where something dark lies over the picture). */
        bool screenShowsBars (float shade = 1.0f)
        {
            const auto area = preview().getScreenBounds();
            const auto file = shots.file ("preview.png");
            testsupport::captureScreen (file, area);

            const auto image = juce::ImageFileFormat::loadFrom (file);

            if (! image.isValid())
                return false;

            for (int i = 0; i < 7; ++i)
            {
                const auto p = image.getPixelAt ((int) (peers::RtspSource::barCentre (i) * (float) image.getWidth()), image.getHeight() / 3);
                const auto bar = peers::RtspSource::barColours[i];
                const auto e = juce::Colour::fromFloatRGBA (bar.getFloatRed() * shade, bar.getFloatGreen() * shade, bar.getFloatBlue() * shade, 1.0f);

                if (std::abs (p.getRed() - e.getRed()) > 12 || std::abs (p.getGreen() - e.getGreen()) > 12
                    || std::abs (p.getBlue() - e.getBlue()) > 12)
                    return false;
            }

            return true;
        }

        bool streaming() { return preview().getStreamingThread().isStreaming.load(); }

        testsupport::ScopedTempFolder shots { "scenebuilderframes" };
        Property<DeviceUID> secondUid { noDeviceUID };
        DeviceSelection secondSelection { secondUid, c.session() };
        std::unique_ptr<VLZephanSceneBuilderComponent> first;

        ~BuilderShown() { builder.reset(); }
    };

    std::unique_ptr<peers::RtspSource> streamAt (const juce::String& address, int rate, int width = 640, int height = 360)
    {
        peers::RtspSource::Options o;
        o.rate = rate;
        o.gop = rate;
        o.width = width;
        o.height = height;
        return std::make_unique<peers::RtspSource> (address, o);
    }

    /** A 30 a second stream at the console's address, once the window's preview shows it; null
        when it did not come. */
    std::unique_ptr<peers::RtspSource> streamShownIn (BuilderShown& f)
    {
        auto source = streamAt (f.c.console().getAddress(), 30);

        if (! source->isRunning() || ! until ([&] { return f.streaming() && f.screenShowsBars(); }, (int) (120000 * testsupport::sanitizerSlowdown)))
            return nullptr;

        return source;
    }

    /** What is written to std::cerr while it lives (from any thread). */
    struct CapturedErrorOutput : std::streambuf
    {
        CapturedErrorOutput() : previous (std::cerr.rdbuf (this)) {}
        ~CapturedErrorOutput() override { std::cerr.rdbuf (previous); }

        int_type overflow (int_type c) override
        {
            if (c != traits_type::eof())
            {
                const std::scoped_lock sl (lock);
                captured << (char) c;
            }

            return c;
        }

        juce::String text()
        {
            const std::scoped_lock sl (lock);
            return captured;
        }

        std::streambuf* previous;
        std::mutex lock;
        juce::String captured;
    };

}

TEST (SceneBuilderFrames, ComeWithEachNewPictureAtMostSixtyASecondAndNotWhileNothingChanges)
{
    using namespace scenebuilderframetests;
    BuilderShown f;

    if (! f.show())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    // Nothing streams and nothing moves: no frames at all.
    f.expectNoFramesWhileNothingChanges();

    // A frame for each picture, and at most one a sixtieth of a second when they come faster.
    struct Case
    {
        int rate, width, height;
    };

    std::unique_ptr<peers::RtspSource> source;

    for (const auto& c : { Case { 30, 640, 360 }, Case { 120, 320, 180 } })
    {
        SCOPED_TRACE (c.rate);
        source.reset();
        source = streamAt (f.c.console().getAddress(), c.rate, c.width, c.height);
        ASSERT_TRUE (source->isRunning());
        // A capture of the screen alone can take seconds on a loaded machine.
        ASSERT_TRUE (until ([&] { return f.streaming() && f.screenShowsBars(); }, (int) (120000 * testsupport::sanitizerSlowdown)))
            << "the stream did not come";

        // New pictures bring frames: a few of them, over three seconds at least, however slowly
        // a software renderer on a shared machine draws them (how near the frames come to the
        // pictures is a benchmark's figure, not the pacing's).
        const auto someFrames = [] (const BuilderShown::Stretch& x) { return x.frames >= 2; };
        const auto s = f.measure (std::chrono::milliseconds (3000), someFrames, (int) (60000 * testsupport::sanitizerSlowdown));
        const auto detail = ::testing::Message() << s.frames << " frames, " << s.pictures << " pictures over " << s.seconds << " s";

        EXPECT_GE (s.frames, 2) << detail;
        // The pacer keeps them a sixtieth of a second apart; a slower machine only draws fewer.
        EXPECT_LT ((double) s.frames, 63.0 * s.seconds) << detail;
        EXPECT_LT ((double) s.frames, (double) s.pictures * 1.3 + 2.0 * s.seconds) << "frames without a new picture: " << detail;
    }

    // The stream gone: black, and then no frames again.
    source.reset();
    ASSERT_TRUE (until ([&] { return ! f.streaming(); }, 30000));
    f.expectNoFramesWhileNothingChanges();
}

TEST (SceneBuilderFrames, KeepingThemApartNeverHoldsTheMessageThread)
{
    using namespace scenebuilderframetests;
    BuilderShown f;

    if (! f.show())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    const auto source = streamShownIn (f);
    ASSERT_NE (source, nullptr) << "the stream did not come";

    // A panel the context draws that repaints all the time: each frame then paints it while it
    // holds the message thread, and a frame kept apart from the one before must not wait in
    // there.
    struct Repainter : juce::Timer
    {
        explicit Repainter (juce::Component& c) : target (c) { startTimerHz (100); }
        ~Repainter() override { stopTimer(); }
        void timerCallback() override { target.repaint (0, 0, 8, 8); }
        juce::Component& target;
    } repainter (f.builder->getVideoPanel());

    // Frames go on while the panel repaints and pictures come, and the pacer keeps some of
    // them apart from the one before: as many as it takes, however slowly a loaded machine
    // draws them.
    const auto& pacer = f.builder->getFramePacer();
    const auto frames0 = f.builder->getFramesBegun();
    const auto keptApart0 = pacer.framesKeptApart();
    const auto waited0 = pacer.framesThatWaited();
    const auto pictures0 = f.preview().getStreamingThread().picturesHandedOver.load();
    const auto frames = [&] { return f.builder->getFramesBegun() - frames0; };
    const auto keptApart = [&] { return pacer.framesKeptApart() - keptApart0; };

    EXPECT_TRUE (until ([&] { return frames() >= 60 && keptApart() >= 20; }, (int) (60000 * testsupport::sanitizerSlowdown)))
        << frames() << " frames, " << keptApart() << " kept apart, "
        << f.preview().getStreamingThread().picturesHandedOver.load() - pictures0 << " pictures";

    // A sanitizer's runtime takes locks of its own inside the frame's work, and may wait there.
    if (testsupport::underSanitizer)
        return;

    // None of them waited while it may have held the message thread: a frame that waited out
    // its budget there (slept until a frame's time after the one before) gave up its processor
    // each time, which the kernel counts whatever the load.
    EXPECT_EQ (pacer.framesThatWaited() - waited0, 0) << "of " << frames() << " frames, " << keptApart() << " kept apart";
}

TEST (SceneBuilderOpenGL, ThePanelsAreDrawnOverThePictureTexelForPixel)
{
    using namespace scenebuilderframetests;
    BuilderShown f;
    testsupport::CacheSamplingProbe probe;
    probe.setBounds (4, 4, 40, 20);

    if (! f.show())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    auto& surface = f.builder->getPictureSurface();
    surface.addAndMakeVisible (probe);
    auto source = streamAt (f.c.console().getAddress(), 30);
    ASSERT_TRUE (source->isRunning());
    ASSERT_TRUE (until ([&] { return probe.paintsIntoCache > 0; }, 30000)) << "the window's painting never reached the context";
    EXPECT_TRUE (probe.sampledNearest()) << probe.minFilter.load() << " " << probe.magFilter.load();

    // The picture shows through the panels' copy.
    EXPECT_TRUE (until ([&] { return f.streaming() && f.screenShowsBars(); }, (int) (120000 * testsupport::sanitizerSlowdown))) << "the stream did not come";

    // Another size makes the copy anew, sampled the same way.
    const auto paints = probe.paintsIntoCache.load();
    f.builder->setSize (VLZephanSceneBuilderComponent::defaultWidth - 40, VLZephanSceneBuilderComponent::defaultHeight - 20);
    ASSERT_TRUE (until ([&] { return probe.paintsIntoCache > paints; }, 30000));
    EXPECT_TRUE (probe.sampledNearest()) << probe.minFilter.load() << " " << probe.magFilter.load();
    surface.removeChildComponent (&probe);
}

TEST (SceneBuilderOpenGL, TheContextDrawsThePictureAndItsMarginAlone)
{
    using namespace scenebuilderframetests;
    BuilderShown f;

    if (! f.show())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    auto& surface = f.builder->getPictureSurface();
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (surface), &f.builder->getOpenGLContext());
    EXPECT_EQ (juce::OpenGLContext::getContextAttachedTo (*f.builder), nullptr);

    // The preview's viewport is taken in the surface, where the video panel sits a margin in.
    const auto m = VLZephanSceneBuilderComponent::pictureMargin;
    const auto panel = f.builder->getVideoPanel().getBounds();
    EXPECT_EQ (panel.getPosition(), juce::Point<int> (m, m));
    EXPECT_EQ (f.preview().getViewport(), RTSPComponent::computeViewport (panel, surface.getHeight(), 1.0f));
}

TEST (SceneBuilderOpenGL, WhatLiesOverTheWholeWindowLiesOverThePictureToo)
{
    using namespace scenebuilderframetests;
    BuilderShown f;

    if (! f.show())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    const auto source = streamShownIn (f);
    ASSERT_NE (source, nullptr) << "the stream did not come";
    const auto timeout = (int) (120000 * testsupport::sanitizerSlowdown);

    // Another window opened over this one dims all of it, the picture with it (black at 80 %),
    // and gives the picture back when it closes.
    f.dim = true;
    EXPECT_TRUE (until ([&] { return f.screenShowsBars (0.2f); }, timeout)) << "the picture was not dimmed";
    f.dim = false;
    EXPECT_TRUE (until ([&] { return f.screenShowsBars(); }, timeout)) << "the picture stayed dimmed";

    // A message over the window covers the picture as well.
    f.busy = "Loading the show";
    EXPECT_TRUE (until ([&] { return ! f.screenShowsBars(); }, timeout)) << "the message left the picture as it was";
    f.busy = "";
    EXPECT_TRUE (until ([&] { return f.screenShowsBars(); }, timeout)) << "the message stayed over the picture";
}

TEST (SceneBuilderOpenGL, AShaderTheDriverRefusesShowsTheMissingOpenGLNotice)
{
    using namespace scenebuilderframetests;

    testsupport::RefusedFragmentShader refused (RTSPComponent::fragmentShaderSource());
    testsupport::ScopedEnvironment replaced (testsupport::RefusedFragmentShader::variable, refused.folder());
    CapturedErrorOutput errors;
    BuilderShown f;
    ASSERT_TRUE (f.c.ok);

    if (! testsupport::GLHostWindow::hasDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    f.show (false);
    auto& panel = f.builder->getVideoPanel();

    // The preview says so itself, on the error output.
    if (! until ([&] { return errors.text().contains ("failed to compile shader"); }, 10000))
        GTEST_SKIP() << "Mesa compiled a shader of this process before the folder was named, and reads it no more";

    EXPECT_TRUE (until ([&] { return ! panel.openGLSupported.get(); }, 30000));

    EXPECT_FALSE (f.builder->getOpenGLContext().isAttached());
    EXPECT_TRUE (f.preview().getMessageLabel().isShowing());
    EXPECT_TRUE (f.preview().getHelpLink().isShowing());

    for (auto name : f.preview().getTextureNames())
        EXPECT_EQ (name, RTSPComponent::absentName);

    // The window goes on without OpenGL.
    f.builder->getPads().repaint();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (500));
    EXPECT_TRUE (testsupport::screenshotScreen (f.builder->getScreenBounds(), "scene-builder-shader-refused.png").existsAsFile());
}

TEST (SceneBuilderPreview, StreamsWithTheCredentialOfTheApplicationSettings)
{
    using namespace scenebuilderframetests;
    BuilderShown f;
    ASSERT_TRUE (f.c.ok);

    if (! testsupport::GLHostWindow::hasDisplay())
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

    peers::RtspSource::Options o;
    o.auth = peers::RtspSource::Auth::digest;
    o.user = "builder";
    o.password = "Settings-pass";
    peers::RtspSource source (f.c.console().getAddress(), o);
    ASSERT_TRUE (source.isRunning());

    testsupport::ScopedTempFolder folder;
    const auto passwordFile = folder.file ("stream-password");
    passwordFile.replaceWithText (o.password + "\n", false, false, "\n");
    ::chmod (passwordFile.getFullPathName().toRawUTF8(), 0600);
    f.settings->videoConsoleStreamUser = o.user;
    f.settings->videoConsoleStreamPasswordFile = passwordFile.getFullPathName();
    f.rebuild();

    ASSERT_TRUE (f.show());
    EXPECT_TRUE (until ([&] { return f.streaming() && f.screenShowsBars(); }, (int) (120000 * testsupport::sanitizerSlowdown))) << "the credential did not reach the stream";
}
