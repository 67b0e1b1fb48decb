#pragma once

#include <cstddef>

/** The local time zone's standard offset from UTC in whole minutes, east positive, with
    daylight saving taken out (so a zone keeps one value all year). */
int getLocalStandardOffsetMinutes();

/** The offset of a time-zone row in minutes: |hours| x 60 + minutes, negated for zones west
    of UTC. The west flag decides the sign; some western rows store a positive hour. */
template <typename Row>
int timeZoneRowOffsetMinutes (const Row& row)
{
    const auto magnitude = (row.hours < 0 ? -row.hours : row.hours) * 60 + row.minutes;
    return row.west ? -magnitude : magnitude;
}

/** The index of the first row whose offset equals the given one, or -1. */
template <typename Row>
int findTimeZoneIndex (int offsetMinutes, const Row* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (timeZoneRowOffsetMinutes (rows[i]) == offsetMinutes)
            return (int) i;

    return -1;
}

/** Days in a month (1 to 12) of a Gregorian year; 0 for any other month. */
int daysInMonth (int year, int month);
