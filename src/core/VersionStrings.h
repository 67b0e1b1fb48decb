#pragma once

#include "core/FirmwareVersion.h"

/** The three-byte version that the shell compares; the same record as a firmware version. */
using VersionNumber = FirmwareVersion;

/** 255.255.255, which callers of parseVersionString treat as "no version". */
constexpr VersionNumber noVersionNumber { 255, 255, 255 };

/** Parses major.minor.patch. Every "." splits, empty parts included; each part is read like
    C's atol and keeps its low 8 bits (an empty part gives 0, 300 gives 44). Any number of
    parts other than three gives 255.255.255. */
VersionNumber parseVersionString (const juce::String& text);
