#include "videoconsole/ui/sceneeditor/SafeAreaGuides.h"

#include <algorithm>

void drawSafeAreaGuides (juce::Graphics& g, juce::Rectangle<int> area)
{
    constexpr float thickness = 6.0f;
    g.setColour (juce::Colour (0xffffdf37));

    const auto dx = (int) ((float) area.getWidth() * -0.05f), dy = (int) ((float) area.getHeight() * -0.05f);
    const juce::Rectangle<int> frame (area.getX() - dx, area.getY() - dy, std::max (area.getWidth() + 2 * dx, 0),
                                      std::max (area.getHeight() + 2 * dy, 0));
    g.drawRect (frame, (int) thickness);

    const auto x = (float) frame.getX(), y = (float) frame.getY(), w = (float) frame.getWidth(), h = (float) frame.getHeight();
    const auto cx = x + w * 0.5f, cy = y + h * 0.5f;
    g.drawLine (x - 22.0f, cy, x + 28.0f, cy, thickness);
    g.drawLine (x + w - 28.0f, cy, x + w + 22.0f, cy, thickness);
    g.drawLine (cx, y - 22.0f, cx, y + 28.0f, thickness);
    g.drawLine (cx, y + h - 28.0f, cx, y + h + 22.0f, thickness);
}
