#pragma once

#include <juce_core/juce_core.h>

/** A version of three unsigned bytes; 255.255.255 means "no version". */
struct VersionNumber
{
    juce::uint8 major = 0, minor = 0, patch = 0;

    bool operator== (const VersionNumber&) const = default;
    bool isNone() const noexcept { return major == 255 && minor == 255 && patch == 255; }
    static constexpr VersionNumber none() noexcept { return { 255, 255, 255 }; }
};

/** Parses major.minor.patch. Every "." splits, empty parts included; each part is read like
    C's atol and keeps its low 8 bits (an empty part gives 0, 300 gives 44). Any other number
    of parts gives 255.255.255. */
VersionNumber parseVersionString (const juce::String& text);
