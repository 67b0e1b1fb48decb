#pragma once

#include <cmath>

/** A sample position at one rate moved to another, rounded to a whole sample: a player counts
    output samples, and the output need not run at the file's rate. Unchanged when either rate
    is unknown (0). */
inline double positionAtRate (double position, double fromRate, double toRate)
{
    if (! (fromRate > 0.0) || ! (toRate > 0.0) || fromRate == toRate)
        return position;

    return std::round (position * (toRate / fromRate));
}
