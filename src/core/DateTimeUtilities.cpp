#include "core/DateTimeUtilities.h"

#include <juce_core/juce_core.h>

#include <ctime>

int getLocalStandardOffsetMinutes()
{
    const auto now = (std::time_t) (juce::Time::currentTimeMillis() / 1000);

    // The UTC breakdown read back as local time differs from now by the zone's offset.
    std::tm utc {};
    if (::gmtime_r (&now, &utc) == nullptr)
        utc = std::tm {};

    utc.tm_isdst = -1;
    const auto asLocal = std::mktime (&utc);
    auto offset = (int) ((now - asLocal) / 60);

    std::tm local {};
    if (::localtime_r (&now, &local) != nullptr && local.tm_isdst > 0)
        offset -= 60;

    return offset;
}

int daysInMonth (int year, int month)
{
    switch (month)
    {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;

        case 2:
            return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 29 : 28;

        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;

        default:
            return 0;
    }
}
