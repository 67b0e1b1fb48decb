#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AlertWindowLookAndFeel;

/** The look-and-feel the settings pages install so that their message boxes carry the yellow
    warning triangle (drawn at 54 x 47). */
std::unique_ptr<AlertWindowLookAndFeel> makeSettingsAlertLookAndFeel();

/** The full-size settings pages' background: dark grey at the top to black at the bottom. */
void fillSettingsBackground (juce::Graphics&, const juce::Component& page);

/** A control's fill while it is pressed: each channel scaled by 5/7. */
juce::Colour scaledWhilePressed (juce::Colour colour, bool down);
