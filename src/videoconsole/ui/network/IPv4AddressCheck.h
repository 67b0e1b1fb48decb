#pragma once

#include <juce_core/juce_core.h>

/** Checks a dotted IPv4 text: empty when acceptable, else the translated "Invalid IPv4
    address". The empty text passes only when allowed. Otherwise there must be exactly four
    non-empty parts, and the number each part starts with (read as C's strtol reads it,
    anything after it ignored) must be below 256. The fields that feed it admit only digits
    and dots, so what follows a part's number never reaches it from the user. */
juce::String validateIPv4Address (const juce::String& text, bool allowEmpty);

/** The characters and length the address fields admit. */
namespace IPv4Input
{
    inline constexpr int maxLength = 15;
    inline constexpr const char* allowedCharacters = "0123456789.";
}
