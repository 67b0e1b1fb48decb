#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the calling pages' text fields share: the look of a field's editor and frame, and a
// field whose editor follows its page's visibility. Message thread.

namespace SIPUtils
{
    /** The regular UI font at 16 points, centred, dark with the highlight colour. No input
        restriction is set here. */
    void styleFieldEditor (juce::TextEditor& editor);

    /** The frame of a field: filled 2 px inside, outlined on its edge, rounded by 8. */
    void drawFieldFrame (juce::Graphics& g, juce::Rectangle<int> frame);

    /** Opens the field's editor when the page has become visible on screen, and closes it
        keeping its text when the page is hidden: its modal editor would otherwise swallow the
        next click anywhere in the window. For the page's visibilityChanged. */
    void followPageVisibility (juce::Component& page, juce::Label& field);
}
