#pragma once

#include "ui/toolkit/fonts/FontFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** A tall image that gallery tests fill from top to bottom with headed sections of
        rendered components, then write out with writePng. */
    struct GalleryCanvas
    {
        GalleryCanvas (int canvasWidth, int maximumHeight)
            : width (canvasWidth), image (juce::Image::ARGB, canvasWidth, maximumHeight, true), g (image)
        {
        }

        void heading (const juce::String& text)
        {
            g.setColour (juce::Colour (0xff0a0a0au));
            g.fillRect (0, y, width, 34);
            g.setColour (juce::Colours::white);
            g.setFont (getFont (20.0f, true));
            g.drawText (text, 10, y, width - 20, 34, juce::Justification::centredLeft);
            y += 34;
        }

        /** Draws the component at x on the current row; moves down by height when given. */
        void place (juce::Component& c, int x, int height = -1)
        {
            g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds()), x, y);

            if (height >= 0)
                y += height;
        }

        /** The part filled so far. */
        juce::Image getUsedImage() const { return image.getClippedImage ({ 0, 0, width, y }); }

        const int width;
        juce::Image image;
        juce::Graphics g;
        int y = 0;
    };
}
