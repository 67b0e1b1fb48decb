#pragma once

#include <juce_core/juce_core.h>

/** A firmware or application version: three unsigned bytes, ordered as the 24-bit number
    (major << 16) | (minor << 8) | patch. 0.0.0 stands for no version. */
struct FirmwareVersion
{
    juce::uint8 major = 0;
    juce::uint8 minor = 0;
    juce::uint8 patch = 0;

    /** Reads "a.b.c" (further parts ignored); fewer than three parts give 0.0.0. Each part
        is read as a decimal number and kept to its low 8 bits. */
    static FirmwareVersion fromString (const juce::String& text);

    /** "%d.%d.%d". */
    juce::String toString() const;

    juce::uint32 toNumber() const noexcept
    {
        return ((juce::uint32) major << 16) | ((juce::uint32) minor << 8) | (juce::uint32) patch;
    }

    bool isZero() const noexcept { return toNumber() == 0; }

    bool operator== (const FirmwareVersion& other) const noexcept { return toNumber() == other.toNumber(); }
    bool operator!= (const FirmwareVersion& other) const noexcept { return ! operator== (other); }
    bool operator<(const FirmwareVersion& other) const noexcept { return toNumber() < other.toNumber(); }
    bool operator>= (const FirmwareVersion& other) const noexcept { return ! operator<(other); }
};

static_assert (sizeof (FirmwareVersion) == 3);

/** Reads "a.b.c[.build]": false (outputs untouched) when there are fewer than three parts;
    the build is the fourth part at full int width, 0 when there is none. */
bool parseVersionWithBuild (const juce::String& text, FirmwareVersion& out, int& build);

/** Two pairs of process-wide reference versions, each pair indexed by a bool slot.
    The stores are atomic: a reader on another thread sees the old or the new text. */
void setReferenceVersion (const juce::String& version, bool slot);
void setReferenceVersionAlt (const juce::String& version, bool slot);

/** Against the first pair: an empty reference makes every version count as below, and an
    equal three-part version is below unless its build is greater than the reference's. */
bool isVersionBelowReference (const juce::String& version, bool slot);

/** Against the second pair: an empty or unreadable reference makes nothing count as below,
    and an equal three-part version is below only when it has a lower, non-zero build. */
bool isVersionBelowReferenceAlt (const juce::String& version, bool slot);
