#include "engine/session/VideoConsoleHandle.h"
#include "support/AllocationCounter.h"
#include "support/ScopedEnvironment.h"
#include "support/Snapshot.h"
#include "support/TempFolder.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/preview/PreviewOnScreen.h"

#include <gtest/gtest.h>

extern "C"
{
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

#include <sys/stat.h>

#include <cstring>

using previewtests::PreviewOnScreen;

#define SKIP_WITHOUT_DISPLAY()                     \
    if (! testsupport::GLHostWindow::hasDisplay()) \
        GTEST_SKIP() << "needs a display (run it under Xvfb)";

namespace
{
    using Drawing = RTSPComponent::PictureDrawing;

    /** The two ways a picture reaches the viewport: each must show it the same. */
    const std::pair<Drawing, const char*> bothDrawings[] { { Drawing::shaded, "shaded" }, { Drawing::copied, "copied" } };
}

TEST (PreviewViewport, SitsWhereThePreviewIsInItsWindowInPhysicalPixelsFromTheBottom)
{
    struct Case
    {
        juce::Rectangle<int> area;
        int windowHeight;
        float scale;
        RTSPComponent::Viewport expected;
    };

    const Case cases[] {
        { { 101, 40, 320, 181 }, 720, 1.5f, { 150, 747, 480, 271 } },
        { { 0, 0, 320, 180 }, 240, 1.0f, { -1, 59, 320, 180 } },
        // Halves round away from zero; heights and y are cut toward zero.
        { { 0, 10, 3, 3 }, 100, 1.5f, { -2, 129, 5, 4 } },
        { { 2, 0, 100, 50 }, 50, 2.0f, { 2, -2, 200, 100 } },
        { { 20, 20, 0, 0 }, 240, 1.0f, { 19, 219, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString() + " at " + juce::String (c.scale));
        EXPECT_EQ (RTSPComponent::computeViewport (c.area, c.windowHeight, c.scale), c.expected);
    }
}

TEST (PreviewRendering, InjectedPicturesReadAsTheirBT709ColoursAndOnlyTheNewestIsDrawn)
{
    SKIP_WITHOUT_DISPLAY();

    for (const auto& [drawing, drawn] : bothDrawings)
    {
        SCOPED_TRACE (drawn);
        PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, drawing);
        ASSERT_TRUE (p.waitForContext());
        ASSERT_TRUE (p.window.openGLAvailable.get());

        EXPECT_EQ (p.preview->getViewport(), (RTSPComponent::Viewport { 19, 39, 320, 180 }))
            << "the preview at (20, 20) in a 240-high window, on Xvfb's scale 1";

        struct Case
        {
            int y, u, v;
            juce::Colour expected;
        };

        const Case cases[] {
            { 235, 128, 128, juce::Colours::white },
            { 16, 128, 128, juce::Colours::black },
            { 63, 102, 240, juce::Colour (255, 0, 0) },
            { 173, 42, 26, juce::Colour (0, 255, 0) },
            { 32, 240, 118, juce::Colour (0, 0, 255) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.y) + "," + juce::String (c.u) + "," + juce::String (c.v));
            ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (64, 36, c.y, c.u, c.v)));
            EXPECT_TRUE (p.waitForPicture ([&] (const juce::Image& i) { return previewtests::isUniformly (i, c.expected, 3); }, 30000))
                << p.lastPicture().getPixelAt (160, 90).toString();
        }

        // Two pictures before the renderer runs: the first is freed unseen, the second drawn.
        {
            const auto held = p.window.holdFrames();
            auto& thread = p.preview->getStreamingThread();
            auto* first = previewtests::makeFrame (64, 36, 235, 128, 128);
            auto* second = previewtests::makeFrame (64, 36, 63, 102, 240);
            EXPECT_TRUE (thread.presentFrame (*first));
            EXPECT_TRUE (thread.presentFrame (*second));
            av_frame_free (&first);
            av_frame_free (&second);

            const std::scoped_lock sl (thread.frameMutex);
            EXPECT_TRUE (thread.hasNewFrame);
            ASSERT_NE (thread.latestFrame, nullptr);
            EXPECT_EQ (thread.latestFrame->data[0][0], 63);
        }

        EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::red, 3); }, 30000));
        EXPECT_FALSE (p.preview->getStreamingThread().hasNewFrame);

        testsupport::writePng (p.lastPicture(), juce::String ("preview-injected-red-") + drawn + ".png");
    }
}

TEST (PreviewRendering, PicturesAreHandedOverWithoutAllocating)
{
    SKIP_WITHOUT_DISPLAY();

    if (! testsupport::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "the sanitizers own the allocator";

    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());
    auto& thread = p.preview->getStreamingThread();
    const auto colourOf = [] (int i) { return i % 2 == 0 ? juce::Colours::white : juce::Colours::black; };
    const auto shows = [&] (juce::Colour c) {
        return p.waitForPicture ([&] (const juce::Image& image) { return previewtests::isUniformly (image, c, 3); }, 3000);
    };

    // Warmed up: the frames kept for the hand-over have held a picture.
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (640, 360, i % 2 == 0 ? 235 : 16, 128, 128)));
        ASSERT_TRUE (shows (colourOf (i)));
    }

    // The hand-over alone: asking the host for a frame posts a message, which is the host's
    // (and JUCE's) business, so here the test asks for the frames. Each picture is drawn, the
    // one before it released.
    p.preview->setFrameRequest ({});

    for (int i = 0; i < 10; ++i)
    {
        auto* frame = previewtests::makeFrame (640, 360, i % 2 == 0 ? 235 : 16, 128, 128);
        ASSERT_NE (frame, nullptr);
        size_t handOver = 0;

        {
            testsupport::ScopedAllocationCount count;
            EXPECT_TRUE (thread.presentFrame (*frame));
            handOver = count.count();
        }

        EXPECT_EQ (frame->buf[0], nullptr) << "the picture's buffers moved on";
        av_frame_free (&frame);
        EXPECT_EQ (handOver, 0u) << "handing picture " << i << " over";
        p.window.requestFrame();
        ASSERT_TRUE (shows (colourOf (i)));
    }
}

TEST (PreviewRendering, PicturesOfOddSizeUploadHalfSizeChromaAndOtherFormatsAndHugeSizesAreSkipped)
{
    SKIP_WITHOUT_DISPLAY();
    PreviewOnScreen p;
    ASSERT_TRUE (p.waitForContext());

    std::mutex sizesLock;
    std::array<std::pair<int, int>, 3> sizes {};
    p.window.setRenderHooks ({}, [&] {
        using namespace juce::gl;
        p.capture();
        const std::scoped_lock sl (sizesLock);

        for (size_t i = 0; i < 3; ++i)
        {
            glBindTexture (GL_TEXTURE_2D, p.preview->getTextureNames()[i]);
            glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &sizes[i].first);
            glGetTexLevelParameteriv (GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &sizes[i].second);
        }

        glBindTexture (GL_TEXTURE_2D, 0);
    });
    const juce::ScopeGuard unhook { [&] { p.window.setRenderHooks ({}, {}); } };

    ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (1919, 1079, 235, 128, 128)));
    ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::white, 3); }, 30000));

    {
        const std::scoped_lock sl (sizesLock);
        EXPECT_EQ (sizes[0], std::make_pair (1919, 1079));
        EXPECT_EQ (sizes[1], std::make_pair (959, 539));
        EXPECT_EQ (sizes[2], std::make_pair (959, 539));
    }

    for (const auto format : { AV_PIX_FMT_YUV422P, AV_PIX_FMT_NV12, AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_YUVJ420P })
    {
        auto* frame = previewtests::makeFrame (64, 36, 16, 128, 128, format);
        ASSERT_NE (frame, nullptr);
        EXPECT_FALSE (p.preview->getStreamingThread().presentFrame (*frame)) << av_get_pix_fmt_name (format);
        av_frame_free (&frame);
    }

    // A size no picture of the console has would become three textures of that size.
    for (const auto& [width, height] : { std::pair { 4097, 16 }, std::pair { 16, 4097 } })
    {
        auto* frame = previewtests::makeFrame (width, height, 16, 128, 128);
        ASSERT_NE (frame, nullptr);
        EXPECT_FALSE (p.preview->getStreamingThread().presentFrame (*frame)) << width << " x " << height;
        av_frame_free (&frame);
    }

    EXPECT_FALSE (p.preview->getStreamingThread().hasNewFrame);
    p.window.requestFrame();
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::white, 3); }, 30000))
        << "the last 4:2:0 picture stays";
}

TEST (PreviewRendering, BlackWithoutAStreamAndUntilItsFirstPictureAndNoGLAtAllWhenEmpty)
{
    SKIP_WITHOUT_DISPLAY();

    for (const auto& [drawing, drawn] : bothDrawings)
    {
        SCOPED_TRACE (drawn);
        PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, drawing);
        ASSERT_TRUE (p.waitForContext());

        // Not streaming: black, even over a picture already uploaded.
        ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (64, 36, 235, 128, 128)));
        ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::white, 3); }, 30000));
        // (The test stands in for the thread, which asks for the frames itself.)
        p.preview->getStreamingThread().isStreaming = false;
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));

        // Streaming again, but nothing of this stream has come: black, not the old picture.
        p.preview->getStreamingThread().isStreaming = true;
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));
        testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
        p.window.requestFrame();
        EXPECT_TRUE (p.waitForPicture (previewtests::isBlack, 30000));
    }

    // A preview of no size leaves the GL state and the frame buffer as they were.
    PreviewOnScreen p ({}, { 20, 20, 0, 0 });
    ASSERT_TRUE (p.waitForContext());
    ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (64, 36, 235, 128, 128)));

    std::atomic<int> checked { 0 }, untouched { 0 };
    p.window.setRenderHooks (
        [] {
            using namespace juce::gl;
            glViewport (1, 2, 3, 4);
            glDisable (GL_SCISSOR_TEST);
            glClearColor (1.0f, 0.0f, 1.0f, 1.0f);
            glClear (GL_COLOR_BUFFER_BIT);
        },
        [&] {
            using namespace juce::gl;
            GLint viewport[4] {};
            glGetIntegerv (GL_VIEWPORT, viewport);
            const auto pixels = testsupport::GLHostWindow::readPixels (0, 0, 360, 240);
            const bool same = viewport[0] == 1 && viewport[1] == 2 && viewport[2] == 3 && viewport[3] == 4
                           && previewtests::isUniformly (pixels, juce::Colour (255, 0, 255), 0);
            untouched += same ? 1 : 0;
            ++checked;
        });
    const juce::ScopeGuard unhook { [&] { p.window.setRenderHooks ({}, {}); } };

    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            p.window.requestFrame();
            return checked >= 5;
        },
        std::chrono::milliseconds (30000)));
    p.window.setRenderHooks ({}, {});
    EXPECT_EQ (untouched.load(), checked.load());
    EXPECT_TRUE (p.preview->getStreamingThread().hasNewFrame) << "the picture was never taken";
}

TEST (PreviewRendering, APictureWhiteOnTopAndBlackBelowReadsSoOnItsFrameAndOnTheFramesAfter)
{
    SKIP_WITHOUT_DISPLAY();

    for (const auto& [drawing, drawn] : bothDrawings)
    {
        SCOPED_TRACE (drawn);
        PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, drawing);
        ASSERT_TRUE (p.waitForContext());

        // At the viewport's size, as the streaming thread scales them: texel for pixel.
        auto* frame = previewtests::makeFrame (320, 180, 16, 128, 128);
        ASSERT_NE (frame, nullptr);

        for (int row = 0; row < 90; ++row)
            std::memset (frame->data[0] + (size_t) row * (size_t) frame->linesize[0], 235, 320);

        const auto whiteOnTop = [] (const juce::Image& i) {
            return previewtests::near (i.getPixelAt (160, 5), juce::Colours::white, 3) && previewtests::near (i.getPixelAt (10, 80), juce::Colours::white, 3)
                && previewtests::near (i.getPixelAt (160, 175), juce::Colours::black, 3) && previewtests::near (i.getPixelAt (310, 100), juce::Colours::black, 3);
        };

        ASSERT_TRUE (previewtests::inject (*p.preview, frame));
        EXPECT_TRUE (p.waitForPicture (whiteOnTop, 30000)) << "the frame that uploads the picture";
        ASSERT_FALSE (p.preview->getStreamingThread().hasNewFrame);

        // No new picture: the frames after show it the same way up.
        for (int i = 0; i < 3; ++i)
        {
            p.window.requestFrame();
            EXPECT_TRUE (p.waitForPicture (whiteOnTop, 30000)) << "frame " << i << " without a new picture";
        }

        testsupport::writePng (p.lastPicture(), juce::String ("preview-white-on-top-") + drawn + ".png");
    }
}

TEST (PreviewRendering, ThePicturesTopRowIsDrawnAtTheTopAtTheViewportsSizeOrStretched)
{
    SKIP_WITHOUT_DISPLAY();

    for (const auto& [drawing, drawn] : bothDrawings)
    {
        SCOPED_TRACE (drawn);
        PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, drawing);
        ASSERT_TRUE (p.waitForContext());

        // White above, black below: a picture of the viewport's own size goes pixel for pixel,
        // a smaller one (the one before the thread's first at the new size) is stretched.
        for (const auto& [width, height] : { std::pair { 320, 180 }, std::pair { 64, 36 } })
        {
            SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));
            auto* frame = previewtests::makeFrame (width, height, 235, 128, 128);
            ASSERT_NE (frame, nullptr);

            for (int row = height / 2; row < height; ++row)
                std::memset (frame->data[0] + (size_t) row * (size_t) frame->linesize[0], 16, (size_t) width);

            ASSERT_TRUE (previewtests::inject (*p.preview, frame));
            // Rows next to the middle may blend when stretched: a row each side stays out.
            const auto rows = [] (const juce::Image& i, int from, int to) { return i.getClippedImage ({ 0, from, i.getWidth(), to - from }); };
            EXPECT_TRUE (p.waitForPicture (
                [&] (const juce::Image& i) {
                    return previewtests::isUniformly (rows (i, 0, 80), juce::Colours::white, 3)
                        && previewtests::isUniformly (rows (i, 100, 180), juce::Colours::black, 3);
                },
                30000))
                << "top " << p.lastPicture().getPixelAt (160, 20).toString() << ", bottom " << p.lastPicture().getPixelAt (160, 160).toString();
        }
    }
}

TEST (PreviewRendering, PicturesAreCopiedWhereTheRendererRasterisesOnTheProcessorAndShadedElsewhere)
{
    struct Case
    {
        const char* renderer;
        bool onProcessor;
    };

    const Case cases[] {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true },
        { "softpipe", true },
        { "Mesa DRI Intel(R) Software Rasterizer", true },
        { "swrast", true },
        { "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false },
        { "virgl", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RTSPComponent::rasterisesOnProcessor (c.renderer), c.onProcessor) << c.renderer;

    SKIP_WITHOUT_DISPLAY();

    // On this display the application's own choice follows its context's renderer.
    PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, Drawing::chosenForRenderer);
    ASSERT_TRUE (p.waitForContext());
    std::atomic<int> copies { -1 };
    juce::String renderer;
    p.window.setRenderHooks ({}, [&] {
        if (copies < 0)
            renderer = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));

        copies = p.preview->copiesPictures() ? 1 : 0;
        p.capture();
    });
    const juce::ScopeGuard unhook { [&] { p.window.setRenderHooks ({}, {}); } };
    ASSERT_TRUE (testsupport::runMessageLoopUntil (
        [&] {
            p.window.requestFrame();
            return copies >= 0;
        },
        std::chrono::milliseconds (30000)));
    p.window.setRenderHooks ({}, [&] { p.capture(); });
    EXPECT_EQ (copies.load() == 1, RTSPComponent::rasterisesOnProcessor (renderer)) << renderer;

    ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (320, 180, 63, 102, 240)));
    EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::red, 3); }, 30000));
}

TEST (PreviewRendering, FramesWithoutANewPictureShowTheLastPictureUntilTheNextOne)
{
    SKIP_WITHOUT_DISPLAY();

    for (const auto& [drawing, drawn] : bothDrawings)
    {
        SCOPED_TRACE (drawn);
        PreviewOnScreen p ({}, { 20, 20, 320, 180 }, 360, 240, false, drawing);
        ASSERT_TRUE (p.waitForContext());

        ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (320, 180, 63, 102, 240)));
        ASSERT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colours::red, 3); }, 30000));

        // Every frame rendered from now on, with no picture handed over, is red all over.
        std::atomic<int> frames { 0 }, red { 0 };
        p.window.setRenderHooks ({}, [&] {
            p.capture();
            const auto picture = p.lastPicture();
            red += previewtests::isUniformly (picture, juce::Colours::red, 3) && previewtests::near (picture.getPixelAt (0, 0), juce::Colours::red, 3)
                        && previewtests::near (picture.getPixelAt (319, 179), juce::Colours::red, 3)
                     ? 1
                     : 0;
            ++frames;
        });
        const juce::ScopeGuard unhook { [&] { p.window.setRenderHooks ({}, {}); } };

        ASSERT_TRUE (testsupport::runMessageLoopUntil (
            [&] {
                p.window.requestFrame();
                return frames >= 5;
            },
            std::chrono::milliseconds (30000)));
        p.window.setRenderHooks ({}, [&] { p.capture(); });
        EXPECT_EQ (red.load(), frames.load());
        EXPECT_FALSE (p.preview->getStreamingThread().hasNewFrame);

        // The next picture replaces it.
        ASSERT_TRUE (previewtests::inject (*p.preview, previewtests::makeFrame (320, 180, 173, 42, 26)));
        EXPECT_TRUE (p.waitForPicture ([] (const juce::Image& i) { return previewtests::isUniformly (i, juce::Colour (0, 255, 0), 3); }, 30000));
    }
}

TEST (PreviewNotice, WithoutOpenGLThePreviewIsBlackWithTheNoticeAndItsLinkOpensOnlyAnHttpsPage)
{
    testsupport::ScopedTempFolder folder;
    const auto argumentsFile = folder.file ("arguments");
    const auto standIn = folder.file ("xdg-open");
    standIn.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + argumentsFile.getFullPathName() + "'\n",
                             false, false, "\n");
    ::chmod (standIn.getFullPathName().toRawUTF8(), 0700);
    testsupport::ScopedEnvironment path ("PATH", folder.folder.getFullPathName() + ":" + juce::String (std::getenv ("PATH")));

    testsupport::SessionOnSimulatedBus s;
    s.start();
    Property<DeviceUID> selected { noDeviceUID };
    Property<bool> openGLAvailable { true };

    const juce::String page = "https://support.example.com/video/preview?topic=opengl&lang=en";
    RTSPComponent preview (VideoConsoleHandle (*s.session, selected), openGLAvailable, { {}, {}, page });
    preview.setBounds (0, 0, 480, 270);
    preview.active = true;

    EXPECT_FALSE (preview.getMessageLabel().isVisible());
    EXPECT_FALSE (preview.getHelpLink().isVisible());

    openGLAvailable = false;
    EXPECT_TRUE (preview.getMessageLabel().isVisible());
    EXPECT_TRUE (preview.getHelpLink().isVisible());
    EXPECT_EQ (preview.getMessageLabel().getText(), "MISSING OPENGL SUPPORT");
    EXPECT_TRUE (preview.getMessageLabel().getFont() == makeVideoFont (23.0f)) << "the video look's typeface, at 23";
    EXPECT_EQ (preview.getHelpLink().getButtonText(), "TROUBLESHOOT HELP");
    EXPECT_EQ (preview.getMessageLabel().getBounds(), juce::Rectangle<int> (0, 85, 480, 30));
    EXPECT_EQ (preview.getHelpLink().getBounds(), juce::Rectangle<int> (0, 150, 480, 35));

    const auto png = testsupport::renderToPng (preview, "preview-missing-opengl.png");
    const auto image = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (470, 260), juce::Colours::black);

    bool textDrawn = false;

    for (int x = 0; x < 480 && ! textDrawn; ++x)
        textDrawn = image.getPixelAt (x, 100).getBrightness() > 0.9f;

    EXPECT_TRUE (textDrawn) << "the notice is drawn in white";

    // The link is underlined: a white run under its text far longer than any letter.
    int longestRun = 0;

    for (int y = 150; y < 185; ++y)
        for (int x = 0, run = 0; x < 480; ++x)
        {
            run = image.getPixelAt (x, y).getBrightness() > 0.6f ? run + 1 : 0;
            longestRun = std::max (longestRun, run);
        }

    EXPECT_GT (longestRun, 100) << "no underline under the link";

    preview.getHelpLink().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return argumentsFile.existsAsFile() && argumentsFile.getSize() > 0; }));
    EXPECT_EQ (argumentsFile.loadFileAsString(), "1\n" + page + "\n") << "the address is xdg-open's one argument";

    // A host whose OpenGL was missing from the start shows the notice from the start.
    Property<bool> neverAvailable { false };
    RTSPComponent second (VideoConsoleHandle (*s.session, selected), neverAvailable, {});
    EXPECT_TRUE (second.getMessageLabel().isVisible());

    openGLAvailable = true;
    EXPECT_FALSE (preview.getMessageLabel().isVisible());
    EXPECT_FALSE (preview.getHelpLink().isVisible());
}

#undef SKIP_WITHOUT_DISPLAY
