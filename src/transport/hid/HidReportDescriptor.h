#pragma once

#include "transport/hid/HidBackend.h"

#include <cstdint>
#include <optional>
#include <vector>

/** What the registry needs of a HID report descriptor: the usage page of every top-level
    collection, and the input and output payload length of every report id. */
struct HidReportDescriptorSummary
{
    std::vector<std::uint16_t> topLevelUsagePages;
    HidReportLengths reportLengths;
};

/** Parses a report descriptor as the device gives it (sysfs report_descriptor, or the
    HIDIOCGRDESC ioctl). Gives nothing for malformed input: a truncated item, a Pop without
    Push, an End Collection without Collection, or an unterminated collection. */
std::optional<HidReportDescriptorSummary> parseHidReportDescriptor (const std::uint8_t* data, size_t size);

inline std::optional<HidReportDescriptorSummary> parseHidReportDescriptor (const std::vector<std::uint8_t>& bytes)
{
    return parseHidReportDescriptor (bytes.data(), bytes.size());
}
