#pragma once

#include <juce_osc/juce_osc.h>

/** The argument at the index when it exists and is a string, else an empty string. */
juce::String getOscStringArgument (const juce::OSCMessage& message, int index);

/** The argument at the index when it exists and is an int32, else 0. */
int getOscIntArgument (const juce::OSCMessage& message, int index);

/** Appends a var as OSC arguments: a bool or an int as one int32, an int64 as two int32
    (low half first, then the high half), a string as a string, anything else as a float32
    of its double value (void gives 0). */
void addOscArgumentFromVar (juce::OSCMessage& message, juce::var value);

/** Peels a leading index off an address such as "12/gain": returns 12 (read like C's atol)
    and leaves "gain"; without a "/" it returns the number and leaves an empty string. */
int takeLeadingIndex (juce::String& address);
