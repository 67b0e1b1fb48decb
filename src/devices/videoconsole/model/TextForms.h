#pragma once

#include "devices/videoconsole/model/QuenlorValueTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers, rectangles and transforms read from text that the console sends (OSC arguments)
// or stores (the settings document). None of them fails: text that does not fit reads as
// zeros. None depends on the process locale: a decimal point is always ".".
//
// White space is what the C library counts as space in a Unicode locale (the ASCII blanks
// and the Unicode space separators other than the no-break spaces), decoded from UTF-8.

/** UTF-8 text as the readers take it: a juce::String, a std::string, a literal or a view. The
    text must outlive the call. */
struct Utf8Text
{
    Utf8Text (std::string_view t) noexcept : bytes (t) {}
    Utf8Text (const char* t) noexcept : bytes (t) {}
    Utf8Text (const std::string& t) noexcept : bytes (t) {}
    Utf8Text (const juce::String& t) noexcept : bytes (t.toRawUTF8(), t.getNumBytesAsUTF8()) {}

    std::string_view bytes;
};

/** The one decimal reader of the video console: leading white space skipped, then an optional
    sign, digits with an optional fraction and exponent, up to the first character that does
    not fit; 0 when no digit comes first. Only finite numbers are read: "nan", "inf", a
    hexadecimal form and a number beyond the double range all read as 0. */
double parseLeadingDouble (Utf8Text text) noexcept;

/** parseLeadingDouble as a float; a number beyond the float range reads as 0. */
float parseLeadingFloat (Utf8Text text) noexcept;

/** Leading white space skipped, then an optional sign and decimal digits (C's atol), 0 when
    there are none; a number beyond the 32-bit range is clamped to it. */
int parseLeadingInt (Utf8Text text) noexcept;

/** A whole number as the settings document writes it: leading white space, one optional sign,
    then decimal digits up to the first character that is none. Empty when no digit follows
    the sign or the digits exceed 64 bits; the caller checks the range of its own type. */
struct LeadingInteger
{
    bool negative = false;
    std::uint64_t magnitude = 0;
};

std::optional<LeadingInteger> readLeadingInteger (Utf8Text text) noexcept;

/** A float as the settings document writes it: leading white space, then the longest decimal
    or exponent number at the start. "nan" and "inf" read as 0, since a NaN never compares
    equal and would count as a change on every read. Empty when no number comes first or it
    lies beyond the float range. */
std::optional<float> readLeadingFloat (Utf8Text text) noexcept;

/** A float as the console writes and reads it: C's "%g" (six significant digits, the
    exponent form for very small or large numbers), with a decimal point in every locale. */
juce::String formatGeneralFloat (float value);

/** Four numbers x, y, width, height, separated by any one of comma, semicolon, space, tab,
    carriage return and line feed. Two separators in a row make an empty field, which reads
    as 0, as does a missing field; fields after the fourth are ignored. */
std::array<int, 4> parseIntQuad (Utf8Text text) noexcept;
std::array<float, 4> parseFloatQuad (Utf8Text text) noexcept;

/** A transform from its text form "a|b|c|v" (TransformInfo::toWireText writes it): the
    integer rectangle, the float rectangle, the integer target rectangle and the final value,
    limited to 0 to 540. Missing fields read as zeros. */
QuenlorTypes::TransformInfo parseBarSeparatedTriple (Utf8Text text) noexcept;
