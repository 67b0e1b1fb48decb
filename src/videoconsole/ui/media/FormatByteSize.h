#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** A byte count as the video console's pages show it: "1023 bytes", "1 KB" (whole kilobytes,
    rounded down), then "1.0 MB", "5.0 GB" and "1.0 TB" with one decimal. */
juce::String formatByteSize (std::uint64_t bytes);
