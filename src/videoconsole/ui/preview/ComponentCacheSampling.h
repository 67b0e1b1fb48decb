#pragma once

namespace juce
{
    class OpenGLContext;
}

/** How an OpenGL context's copy of its component's painting is drawn onto the window.

    A context that paints its component draws the component's cached painting over the whole
    of the component every frame, blended, as a texture of exactly the component's size in
    physical pixels.
    Sampled smoothly, as the toolkit leaves it, that texture costs a software renderer the most
    of a frame; sampled nearest it gives the same pixels, each texel landing on its own pixel.

    Call sampleTexelForPixel at the start of the paint of the component the context is attached
    to: when that paint is the context's painting into its cache (on the context's thread), the
    cache's texture is set to be sampled nearest. Any other paint (a snapshot, the window
    without OpenGL) is left alone. The cache's texture is made anew whenever the component's
    size changes, and then wholly repainted, so the setting follows it. */
namespace ComponentCacheSampling
{
    void sampleTexelForPixel (juce::OpenGLContext& attachedContext);

    /** Whether the paint under way on this thread is that context's painting into its cache. */
    bool paintsIntoCacheOf (juce::OpenGLContext& attachedContext);

    /** The texture that the frame buffer bound on this thread's current context paints into,
        or 0 when there is none (no context, the window's own buffer, or no texture). */
    unsigned int texturePaintedInto();
}
