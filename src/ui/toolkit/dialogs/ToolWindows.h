#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Puts a small tool window on the desktop with the given style flags (its own), always on
    top and centred over a component at its current size, unless it is already shown there;
    then brings it to the front with the keyboard focus. Message thread. */
void showToolWindowOver (juce::TopLevelWindow& window, juce::Component& centreOn, int styleFlags);

/** Takes a tool window off the desktop and hides it. */
void hideToolWindow (juce::TopLevelWindow& window);
