#pragma once

#include <map>

/** The video console's frame rates: the integer code the console uses for each, and the
    exact rate behind it, in ascending order. */
const std::map<int, float>& getFrameRateTable();

/** An audio delay in milliseconds as whole frames at the rate the code names, rounded to the
    nearest (halves away from zero) and kept within the range of int; 0 for a code the table
    does not know. */
int millisecondsToFrames (int milliseconds, int frameRateCode);

/** Whole frames at the rate the code names as milliseconds, rounded and kept in range the
    same way; 0 for a code the table does not know. */
int framesToMilliseconds (int frames, int frameRateCode);
