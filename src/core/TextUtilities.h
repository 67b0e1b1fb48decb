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

/** The deepest nesting of arrays and objects that parseBoundedJson hands to the parser. */
inline constexpr int maxJsonNesting = 64;

/** Parses a JSON text from a device with JUCE's parser, which recurses once per nesting level
    without limit: a text nested deeper than maxJsonNesting is refused before the parser sees
    it. Returns false (and leaves result void) for an empty, too deep or malformed text. */
bool parseBoundedJson (const juce::String& text, juce::var& result);
