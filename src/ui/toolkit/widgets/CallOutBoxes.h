#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Closes the call-out box that holds the component: walks up from the component itself to
    the first juce::CallOutBox and ends its modal state with 0 (the box then deletes its
    content, which lets go of children it does not own). Outside a box, or with null, nothing
    happens. Message thread. */
void dismissEnclosingCallOutBox (juce::Component* component);
