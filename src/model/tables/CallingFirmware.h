#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

/** The first console firmware with Ringlo calling: its settings page, its three call sources
    and their mixes. Every page that offers calling asks the console's own word for its
    firmware, the text its system reports ("systemFirmwareVersion"), so the row, the page, the
    sources and the calling window's way to them never disagree. */
namespace CallingFirmware
{
    inline constexpr FirmwareVersion first { 1, 6, 0 };

    /** An empty or unreadable text offers nothing. */
    inline bool isOfferedBy (const juce::String& systemFirmwareVersion)
    {
        return systemFirmwareVersion.isNotEmpty() && FirmwareVersion::fromString (systemFirmwareVersion) >= first;
    }
}
