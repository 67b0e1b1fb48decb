#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The video console's catalogue of picture-in-picture layouts: named groups of layouts, each
    a set of rectangles on the 1920 x 1080 output picture, with a small SVG icon per layout.

    The console sends the catalogue as XML text during the connection handshake; parseLayouts
    replaces the whole catalogue with what a text holds. Message thread only. */
class QuenlorLayouts
{
public:
    struct LayoutRectangle
    {
        juce::String name;
        int left = 0;
        int top = 0;
        int cropL = 0;
        int cropT = 0;
        int cropR = 1920;
        int cropB = 1080;
        int height = -1;      // when not -1, the icon's height in place of the scaled one
        float scale = 1.0f;   // the "scale" attribute is a whole percentage
        juce::String iconColour { "#FFFFFF" };
    };

    struct Layout
    {
        std::vector<LayoutRectangle> rectangles;
        juce::String iconSvg;
    };

    struct LayoutGroup
    {
        juce::String name;
        std::vector<Layout> layouts;
    };

    /** Replaces the catalogue with the one in the text; text that is not well-formed XML with
        a root element leaves it empty. */
    void parseLayouts (const juce::String& text);

    /** The layout's icon: an SVG picture of its rectangles, outlined in their colours. */
    static void writeLayoutIcon (Layout& layout);

    /** The colour text of an "iconColour" name; white for a name it does not know. */
    static juce::String colourOfName (const juce::String& name);

    std::vector<LayoutGroup> groups;
};
