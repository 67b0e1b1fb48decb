#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>

namespace testsupport
{
    /** A child component that, when an OpenGL context paints it into its copy of the window's
        painting (on the context's thread, after its parent has painted), records how the
        texture it paints into is sampled. Painted any other way it records nothing. */
    struct CacheSamplingProbe final : juce::Component
    {
        CacheSamplingProbe() { setInterceptsMouseClicks (false, false); }

        void paint (juce::Graphics&) override
        {
            using namespace juce::gl;

            if (juce::OpenGLContext::getCurrentContext() == nullptr)
                return;

            GLint type = GL_NONE, texture = 0;
            glGetFramebufferAttachmentParameteriv (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);

            if (type != GL_TEXTURE)
                return;

            glGetFramebufferAttachmentParameteriv (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
            GLint bound = 0, min = 0, mag = 0;
            glGetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
            glBindTexture (GL_TEXTURE_2D, (GLuint) texture);
            glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min);
            glGetTexParameteriv (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag);
            glBindTexture (GL_TEXTURE_2D, (GLuint) bound);
            minFilter = min;
            magFilter = mag;
            ++paintsIntoCache;
        }

        bool sampledNearest() const { return minFilter.load() == (int) juce::gl::GL_NEAREST && magFilter.load() == (int) juce::gl::GL_NEAREST; }

        std::atomic<int> minFilter { 0 }, magFilter { 0 }, paintsIntoCache { 0 };
    };
}
