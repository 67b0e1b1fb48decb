#pragma once

#include "core/Property_Base.h"
#include "videoconsole/ui/preview/ComponentCacheSampling.h"
#include "videoconsole/ui/preview/FramePacer.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace testsupport
{
    /** A top-level window with an OpenGL 3.2 context, hosting a component that draws with GL
        as the scene builder window does, for the preview's own tests: it forwards the
        context's three callbacks to the hosted object's initialiseGL, renderGL and releaseGL,
        renders a frame when its components repaint or the hosted object asks for one (paced
        as the scene builder paces them, at most one a sixtieth of a second), and owns the
        `openGLAvailable` flag the hosted object reads: it becomes false when there is no
        display, when the context made is older than 3.2, or when no context has been made
        10 s after attaching. What the scene builder window gives the panels it hosts is
        SceneBuilderStandIn's.

        Tests may run code on the GL thread around each forwarded renderGL (to set GL state or
        read pixels back). Build, attach and destroy it on the message thread; check for a
        display first (hasDisplay), as JUCE's X11 code crashes without one. */
    class GLHostWindow : public juce::Component,
                         private juce::OpenGLRenderer,
                         private juce::Timer
    {
    public:
        struct Callbacks
        {
            std::function<void()> initialiseGL, renderGL, releaseGL;
        };

        static constexpr int contextWaitMs = 10000;

        static bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

        GLHostWindow (int width, int height)
        {
            setSize (width, height);
            setOpaque (false);
        }

        ~GLHostWindow() override { detach(); }

        /** True while the context works. */
        Property<bool> openGLAvailable { true };

        /** Forwards to a hosted object's initialiseGL, renderGL and releaseGL. Before attach. */
        template <typename Hosted>
        void host (Hosted& hosted)
        {
            callbacks = { [&hosted] { hosted.initialiseGL(); }, [&hosted] { hosted.renderGL(); },
                          [&hosted] { hosted.releaseGL(); } };

            // The hosted object may go before the window or after it: its requests reach the
            // pacer only while the window is attached.
            if constexpr (requires { hosted.setFrameRequest ([] {}); })
                hosted.setFrameRequest ([r = requests] {
                    const std::scoped_lock sl (r->lock);

                    if (r->pacer != nullptr)
                        r->pacer->want();
                });
        }

        /** Asks for a frame, as the hosted object does (any thread). */
        void requestFrame() { pacer.want(); }

        /** Puts the window on the screen at (x, y) and attaches the context. */
        void attach (int x = 40, int y = 40)
        {
            if (! hasDisplay())
            {
                openGLAvailable = false;
                return;
            }

            setTopLeftPosition (x, y);
            addToDesktop (0);
            setVisible (true);

            context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
            context.setRenderer (this);
            context.setContinuousRepainting (false);
            context.attachTo (*this);
            pacer.start();

            {
                const std::scoped_lock sl (requests->lock);
                requests->pacer = &pacer;
            }

            startTimer (250);
            attachedAt = juce::Time::getMillisecondCounter();
        }

        /** Detaches the context (its closing callback runs first) and leaves the screen. */
        void detach()
        {
            stopTimer();

            {
                const std::scoped_lock sl (requests->lock);
                requests->pacer = nullptr;
            }

            pacer.stop();
            context.detach();

            if (isOnDesktop())
                removeFromDesktop();
        }

        /** Code run on the GL thread before and after each forwarded renderGL. */
        void setRenderHooks (std::function<void()> before, std::function<void()> after)
        {
            const std::scoped_lock sl (hookLock);
            beforeRender = std::move (before);
            afterRender = std::move (after);
        }

        /** While the lock is held no frame is rendered through the hosted object. */
        [[nodiscard]] std::unique_lock<std::mutex> holdFrames() { return std::unique_lock<std::mutex> (hookLock); }

        /** Frames rendered through the hosted object so far. */
        int framesRendered() const noexcept { return frames.load(); }

        /** Reads an area of the frame buffer (GL coordinates, origin bottom left) as an image,
            top row first. On the GL thread only. */
        static juce::Image readPixels (int x, int y, int width, int height)
        {
            using namespace juce::gl;
            juce::Image image (juce::Image::RGB, width, height, true);
            juce::HeapBlock<juce::uint8> rgba ((size_t) width * (size_t) height * 4);
            glPixelStorei (GL_PACK_ALIGNMENT, 1);
            glReadPixels (x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.get());
            juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                {
                    const auto* p = rgba.get() + ((size_t) (height - 1 - row) * (size_t) width + (size_t) column) * 4;
                    data.setPixelColour (column, row, juce::Colour (p[0], p[1], p[2]));
                }

            return image;
        }

        juce::OpenGLContext context;

        /** Paints nothing of its own: it draws the context's copy of its painting as the scene
            builder window does. */
        void paint (juce::Graphics&) override { ComponentCacheSampling::sampleTexelForPixel (context); }

    private:
        void newOpenGLContextCreated() override
        {
            contextMade = true;

            if (! isVersionAtLeast32())
            {
                markUnavailable();
                return;
            }

            initialised = true;

            if (callbacks.initialiseGL)
                callbacks.initialiseGL();
        }

        void renderOpenGL() override
        {
            if (! initialised)
                return;

            pacer.frameBegun();
            const std::scoped_lock sl (hookLock);

            if (beforeRender)
                beforeRender();

            if (callbacks.renderGL)
                callbacks.renderGL();

            if (afterRender)
                afterRender();

            ++frames;
        }

        void openGLContextClosing() override
        {
            if (initialised && callbacks.releaseGL)
                callbacks.releaseGL();

            initialised = false;
        }

        void timerCallback() override
        {
            if (! contextMade && juce::Time::getMillisecondCounter() - attachedAt > (juce::uint32) contextWaitMs)
            {
                contextMade = true;
                openGLAvailable = false;
            }
        }

        static bool isVersionAtLeast32()
        {
            using namespace juce::gl;
            const auto* text = reinterpret_cast<const char*> (glGetString (GL_VERSION));

            if (text == nullptr)
                return false;

            const auto version = juce::String (text).upToFirstOccurrenceOf (" ", false, false);
            const auto major = version.upToFirstOccurrenceOf (".", false, false).getIntValue();
            const auto minor = version.fromFirstOccurrenceOf (".", false, false).getIntValue();
            return major > 3 || (major == 3 && minor >= 2);
        }

        void markUnavailable()
        {
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<GLHostWindow> (this)] {
                if (safe != nullptr)
                    safe->openGLAvailable = false;
            });
        }

        Callbacks callbacks;
        FramePacer pacer { [this] { context.triggerRepaint(); } };

        struct Requests
        {
            std::mutex lock;
            FramePacer* pacer = nullptr;
        };

        std::shared_ptr<Requests> requests = std::make_shared<Requests>();
        std::mutex hookLock;
        std::function<void()> beforeRender, afterRender;
        std::atomic<bool> initialised { false }, contextMade { false };
        std::atomic<int> frames { 0 };
        juce::uint32 attachedAt = 0;
    };
}
