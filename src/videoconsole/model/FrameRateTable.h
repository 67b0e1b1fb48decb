#pragma once

#include <map>

/** The video console's frame rates: the integer code the console uses for each, and the
    exact rate behind it, in ascending order. */
const std::map<int, float>& getFrameRateTable();
