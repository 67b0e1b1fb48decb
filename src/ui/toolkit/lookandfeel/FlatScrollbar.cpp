#include "ui/toolkit/lookandfeel/FlatScrollbar.h"

void drawFlatScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize)
{
    g.setColour (scrollbar.findColour (juce::ScrollBar::backgroundColourId));
    g.fillRect (x, y, width, height);

    g.setColour (scrollbar.findColour (juce::ScrollBar::thumbColourId));

    if (isScrollbarVertical)
        g.fillRect (x + 1, thumbStartPosition + 1, width - 2, thumbSize - 2);
    else
        g.fillRect (thumbStartPosition + 1, y + 1, thumbSize - 2, height - 2);
}
