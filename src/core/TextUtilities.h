#pragma once

#include <juce_core/juce_core.h>

/** Reads a number the way C's atol does: leading blanks skipped, an optional sign, then
    digits up to the first other character; 0 when there are none. Out-of-range values are
    clamped to the 64-bit range instead of being undefined. */
juce::int64 parseLeadingInteger (const juce::String& text);

/** The scheme prefix of a calling peer's address. */
inline const juce::String callingPeerPrefix { "zorv:" };

/** The display text of a calling peer from the calling feature's JSON object of a call: its
    "peername", or when that is empty its "peeruri" without one leading "zorv:". */
juce::String parseSipPeerName (juce::var call);

/** A copy with every character outside 1..127 replaced by the replacement (dropped when the
    replacement is empty). Code points count as one character each. */
juce::String replaceNonAsciiCharacters (const juce::String& text, const juce::String& replacement);
