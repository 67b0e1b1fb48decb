#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks before a change that interrupts the console: the translated message with "Cancel"
    (Escape) and the translated action (Return), no title and no icon, associated with the
    page, so the warning look-and-feel the page has or inherits builds the box. `onAction`
    runs only when the action is chosen and the page still exists. Asynchronous. */
void confirmSettingsChange (juce::Component& page, const juce::String& message, const juce::String& action,
                            std::function<void()> onAction);

/** Tells why a change was refused: the translated message with one "Dismiss" button. */
void refuseSettingsChange (juce::Component& page, const juce::String& message);
