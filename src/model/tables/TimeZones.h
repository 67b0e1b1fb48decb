#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The time zones offered by the video console's date-and-time page. A zone's position plus
    1 is its item number in the page's chooser. */
namespace TimeZones
{
    struct Zone
    {
        juce::String displayName;   // "(UTC-05:00) Eastern Time (US & Canada)"
        juce::String zonePath;      // "/usr/share/zoneinfo/" and the zone database name
        int hours;
        int minutes;   // 0, 30 or 45, never negative
        bool west;     // behind UTC
    };

    constexpr int count = 137;

    /** The folder every zone path begins with. */
    inline const juce::String zoneFolder { "/usr/share/zoneinfo/" };

    /** The zone path of "(UTC) Coordinated Universal Time"; matching it from the computer's
        offset selects the row after it. */
    inline const juce::String utcZonePath { "/usr/share/zoneinfo/Etc/GMT" };

    const std::array<Zone, count>& all();
}

/** The index (0 to 136) of the first entry of the time-zone table whose offset equals the
    local standard offset, or -1 when none does. */
int getCurrentTimeZoneIndex();
