#include "videoconsole/ui/preview/ComponentCacheSampling.h"

#include <juce_opengl/juce_opengl.h>

unsigned int ComponentCacheSampling::texturePaintedInto()
{
    using namespace juce::gl;

    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return 0;

    GLint frameBuffer = 0;
    glGetIntegerv (GL_FRAMEBUFFER_BINDING, &frameBuffer);

    if (frameBuffer == 0)
        return 0;

    GLint type = GL_NONE, texture = 0;
    glGetFramebufferAttachmentParameteriv (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);

    if (type != GL_TEXTURE)
        return 0;

    glGetFramebufferAttachmentParameteriv (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
    return texture > 0 ? (unsigned int) texture : 0;
}

bool ComponentCacheSampling::paintsIntoCacheOf (juce::OpenGLContext& attachedContext)
{
    // While the component paints into its cache, the cache's frame buffer is the one bound.
    return juce::OpenGLContext::getCurrentContext() == &attachedContext && texturePaintedInto() != 0;
}

void ComponentCacheSampling::sampleTexelForPixel (juce::OpenGLContext& attachedContext)
{
    using namespace juce::gl;

    if (juce::OpenGLContext::getCurrentContext() != &attachedContext)
        return;

    // While the component paints into its cache, the cache's frame buffer is the one bound.
    const auto texture = texturePaintedInto();

    if (texture == 0)
        return;

    // The painting goes on after this: the binding it had is put back.
    GLint bound = 0;
    glGetIntegerv (GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture (GL_TEXTURE_2D, texture);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture (GL_TEXTURE_2D, (GLuint) bound);
}
