#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Drawing shared by the video and audio configuration pages. */

/** A white label in the UI font at that point size, without a border. */
void setUpConfigurationLabel (juce::Label&, const juce::String& text, float points, bool bold, juce::Justification);

/** The tray behind a row of choice buttons: `outer` filled as a grey rounded rim, and inside
    it, 2 pixels in, a dark vertical gradient. */
void fillButtonTray (juce::Graphics&, juce::Rectangle<int> outer);

/** The union of the buttons' bounds, leaving out an empty one. */
juce::Rectangle<int> boundsOfButtons (std::initializer_list<const juce::Component*> buttons);
