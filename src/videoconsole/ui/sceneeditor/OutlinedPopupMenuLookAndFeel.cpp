#include "videoconsole/ui/sceneeditor/OutlinedPopupMenuLookAndFeel.h"

#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>

OutlinedPopupMenuLookAndFeel::OutlinedPopupMenuLookAndFeel() = default;
OutlinedPopupMenuLookAndFeel::~OutlinedPopupMenuLookAndFeel() = default;

void OutlinedPopupMenuLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colours::black);

    juce::Path outline;
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 3.0f, 3.0f, false, false, true, true);
    g.setColour (juce::Colour (0xffb7b7b7u));
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void OutlinedPopupMenuLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool isActive,
                                                      bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                                      const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isHighlighted && isActive)
    {
        g.setColour (juce::Colour (0xff575757u));
        g.fillRect (area.getX() + 1, area.getY(), std::max (0, area.getWidth() - 2), area.getHeight());
    }

    const auto colour = isTicked ? juce::Colour (tickedTextColour) : juce::Colours::white;
    g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    g.setFont (makeVideoFont (16.0f));
    g.drawText (text, area.withTrimmedLeft (7), juce::Justification::centredLeft, true);
}
