// libFuzzer target for a wireless unit's firmware image as the updater takes it out of an
// archive: the Intel HEX text decoded and cut into the page runs it writes. Besides memory
// safety it checks that every run it accepts is whole pages of the 32-bit address space, holds
// as many bytes as it spans, and that all of them together fit a unit.

#include "updates/firmware/wireless/WirelessFirmwareUpdater.h"

#include <cstddef>
#include <cstdint>

namespace
{
    void holds (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using Updater = WirelessFirmwareUpdater;
    juce::MemoryInputStream image (data, size, false);
    std::vector<Updater::Segment> segments;

    if (! Updater::readImageSegments (image, segments))
        return 0;

    std::uint64_t previousEnd = 0, covered = 0;

    for (const auto& s : segments)
    {
        holds (s.start % Updater::pageBytes == 0 && s.start == s.startPage * (std::uint32_t) Updater::pageBytes);
        holds (s.end > s.start && s.start >= previousEnd);
        holds (s.data.size() == (std::size_t) (s.end - s.start));
        previousEnd = s.end;
        covered += s.data.size();
    }

    if (! segments.empty())
        holds (segments.back().end - (std::uint64_t) segments.front().start <= (std::uint64_t) Updater::maxImageBytes + Updater::pageBytes);

    holds (covered <= (std::uint64_t) Updater::maxImageBytes + Updater::pageBytes);
    return 0;
}
