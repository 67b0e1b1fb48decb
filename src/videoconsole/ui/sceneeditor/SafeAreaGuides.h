#pragma once

#include <juce_graphics/juce_graphics.h>

/** Paints the alignment guides over a video display area: the yellow frame 5 % inside each
    edge, with a tick across the middle of each side (on the 1920 x 1080 canvas the frame is
    (96, 54, 1728, 972)). */
void drawSafeAreaGuides (juce::Graphics& g, juce::Rectangle<int> area);
