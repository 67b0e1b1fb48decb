#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws what juce::DropShadow::drawForPath draws for the whole shadow, from a cache of blurred
    masks. The blur makes two passes per pixel of radius over the whole mask, so a shadow as wide
    as a knob costs milliseconds each time it is painted. A mask depends only on the path's shape,
    its position within a whole pixel and the radius; the offset places it and the colour fills
    it. The cache keeps a few dozen masks. Any thread that may paint. */
void drawCachedShadow (juce::Graphics& g, const juce::DropShadow& shadow, const juce::Path& path);
