#pragma once

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/GLHostWindow.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"
#include "videoconsole/ui/preview/RTSPComponent.h"
#include "videoconsole/ui/preview/RTSPStreamingThread.h"

extern "C"
{
#include <libavutil/frame.h>
}

#include <cstring>
#include <functional>
#include <mutex>

namespace previewtests
{
    /** A live preview in a GL host window, on a session whose console discovery the test plays
        (discover), with every rendered picture of the preview read back from the GL thread. */
    template <typename HostWindow>
    struct PreviewOnScreenIn
    {
        /** With watchNetwork the session discovers consoles as the application does (inside
            scripts/in-sandbox only); otherwise the test announces them. */
        explicit PreviewOnScreenIn (RTSPComponent::Settings settings = {}, juce::Rectangle<int> bounds = { 20, 20, 320, 180 },
                                    int windowWidth = 360, int windowHeight = 240, bool watchNetwork = false,
                                    RTSPComponent::PictureDrawing drawing = RTSPComponent::PictureDrawing::shaded)
            : window (windowWidth, windowHeight)
        {
            if (watchNetwork)
                s.videoConsoles.discovery = {};

            s.start();
            preview = std::make_unique<RTSPComponent> (VideoConsoleHandle (*s.session, selected), window.openGLAvailable, std::move (settings));
            // Shaded unless a test says otherwise, whatever renderer the display has.
            preview->pictureDrawing = drawing;
            preview->setBounds (bounds);
            window.addChildComponent (*preview);
            window.host (*preview);
            window.setRenderHooks ({}, [this] { capture(); });
            window.attach();
            preview->updateViewport();
        }

        ~PreviewOnScreenIn()
        {
            preview->active = false;
            window.detach();
            preview.reset();
        }

        /** Waits for the host's context and a first rendered frame. */
        bool waitForContext()
        {
            return testsupport::runMessageLoopUntil ([this] { return window.framesRendered() > 0; },
                                                     std::chrono::milliseconds (10000));
        }

        /** A console as a discovery answer from its address announces it. */
        DeviceUID discover (const juce::String& address, bool simulator = false)
        {
            QuenlorDevices::Reply reply;
            reply.senderAddress = address;
            reply.text = peers::VideoConsoleDiscoveryPeer::replyXml ("Preview console", "PV-" + address, "1.2.3", {}, 0, simulator);
            reply.connectionType = QuenlorDevices::ethernet;
            s.session->getVideoConsoles().getDiscovery().applyReplies ({ reply });
            return { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole };
        }

        /** Selects a console and shows the preview. */
        void show (DeviceUID uid)
        {
            selected = uid;
            preview->active = true;
        }

        /** The preview's pixels of the last frame rendered (null before one). */
        juce::Image lastPicture()
        {
            const std::scoped_lock sl (pictureLock);
            return picture.createCopy();
        }

        /** Runs the message loop until a picture rendered from now on passes the check. */
        bool waitForPicture (const std::function<bool (const juce::Image&)>& check, int timeoutMs)
        {
            const auto from = pictures.load();
            return testsupport::runMessageLoopUntil (
                [&] {
                    if (pictures.load() <= from)
                        return false;

                    const auto p = lastPicture();
                    return p.isValid() && check (p);
                },
                std::chrono::milliseconds (timeoutMs));
        }

        void capture()
        {
            const auto v = preview->getViewport();

            if (v.width <= 0 || v.height <= 0)
                return;

            auto image = testsupport::GLHostWindow::readPixels (v.x, v.y, v.width, v.height);
            const std::scoped_lock sl (pictureLock);
            picture = image;
            ++pictures;
        }

        testsupport::SessionOnSimulatedBus s;
        Property<DeviceUID> selected { noDeviceUID };
        HostWindow window;
        std::unique_ptr<RTSPComponent> preview;

        std::mutex pictureLock;
        juce::Image picture;
        std::atomic<int> pictures { 0 };
    };

    /** In the bare GL host, as the preview's own tests want it. */
    using PreviewOnScreen = PreviewOnScreenIn<testsupport::GLHostWindow>;

    inline bool near (juce::Colour a, juce::Colour b, int tolerance)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    /** Every pixel of a coarse grid over the picture is black. */
    inline bool isBlack (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); y += std::max (1, image.getHeight() / 9))
            for (int x = 0; x < image.getWidth(); x += std::max (1, image.getWidth() / 16))
                if (! near (image.getPixelAt (x, y), juce::Colours::black, 2))
                    return false;

        return true;
    }

    /** The middle of the picture has this colour everywhere. */
    inline bool isUniformly (const juce::Image& image, juce::Colour colour, int tolerance)
    {
        for (int y = image.getHeight() / 4; y < image.getHeight() * 3 / 4; y += 7)
            for (int x = image.getWidth() / 4; x < image.getWidth() * 3 / 4; x += 7)
                if (! near (image.getPixelAt (x, y), colour, tolerance))
                    return false;

        return true;
    }

    /** An 8-bit planar 4:2:0 picture of one colour, or of another pixel format. */
    inline AVFrame* makeFrame (int width, int height, int y, int u, int v, int format = 0 /* AV_PIX_FMT_YUV420P */)
    {
        auto* frame = av_frame_alloc();
        frame->format = format;
        frame->width = width;
        frame->height = height;

        if (av_frame_get_buffer (frame, 0) < 0)
        {
            av_frame_free (&frame);
            return nullptr;
        }

        const int values[3] { y, u, v };

        for (int plane = 0; plane < 3 && frame->data[plane] != nullptr; ++plane)
        {
            const auto rows = plane == 0 ? height : (height + 1) / 2;
            std::memset (frame->data[plane], values[plane], (size_t) frame->linesize[plane] * (size_t) rows);
        }

        return frame;
    }

    /** Hands a picture to the preview as the streaming thread does, with the stream up. */
    inline bool inject (RTSPComponent& preview, AVFrame* frame)
    {
        auto& thread = preview.getStreamingThread();
        thread.isStreaming = true;
        const auto ok = frame != nullptr && thread.presentFrame (*frame);
        av_frame_free (&frame);
        return ok;
    }
}
