#pragma once

#include "videoconsole/ui/preview/ComponentCacheSampling.h"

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
            const auto texture = ComponentCacheSampling::texturePaintedInto();

            if (texture == 0)
                return;

            GLint bound = 0, min = 0, mag = 0;
            glGetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
            glBindTexture (GL_TEXTURE_2D, texture);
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
