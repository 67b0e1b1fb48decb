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

/** The longest run of digits outside strings that parseBoundedJson hands to the parser: 18
    decimal digits always fit a signed 64-bit integer. */
inline constexpr int maxJsonDigitRun = 18;

/** The same for the digits of an exponent, which the parser reads into a 32-bit integer. */
inline constexpr int maxJsonExponentDigitRun = 9;

/** Whether JUCE's JSON parser can read the text without exhausting its stack or overflowing
    its reading of numbers: arrays and objects nested no deeper than nestingLimit, and no run
    of digits outside strings longer than maxJsonDigitRun (maxJsonExponentDigitRun in an
    exponent). Both quotes open a string, as they do for the parser. */
bool isWithinJsonParserLimits (const juce::String& text, int nestingLimit);

/** Parses a JSON text from a device with JUCE's parser, which recurses once per nesting level
    without limit and reads a number's digits into fixed-size integers without a bound: a text
    nested deeper than maxJsonNesting, or holding a longer run of digits outside its strings
    than maxJsonDigitRun (maxJsonExponentDigitRun in an exponent), is refused before the parser
    sees it. Returns false (and leaves result void) for an empty, too deep, too long-numbered
    or malformed text. */
bool parseBoundedJson (const juce::String& text, juce::var& result);
