#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
    /** The folder where tests leave images for people to look at (build/test-images). */
    juce::File getTestImageFolder();

    /** Renders a component (at its current size) to a PNG under the test image folder,
        returning the file written. Needs no display. */
    juce::File renderToPng (juce::Component& component, const juce::String& fileName, float scale = 1.0f);

    /** The same over an opaque background, for a page that paints none of its own and is
        shown over its parent's. */
    juce::File renderOverBackground (juce::Component& component, const juce::String& fileName, juce::Colour background);

    /** Takes a picture of a region of the X screen (the pixels X shows, another process's
        windows included) into a PNG under the test image folder, returning the file: of this
        process's display, or of the one named. */
    juce::File screenshotScreen (juce::Rectangle<int> area, const juce::String& fileName, const juce::String& display = {});

    /** Writes an image to a PNG under the test image folder. */
    juce::File writePng (const juce::Image& image, const juce::String& fileName);
}
