#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The flat scroll bar of the application's and the video pages' look-and-feels: the bar's
    background, and a plain thumb in its thumb colour, one pixel in from the bar's edges.
    Mouse-over and mouse-down change nothing. */
void drawFlatScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize);
