#pragma once

#include <atomic>
#include <cstddef>

/** Counts heap allocations made through operator new in the benchmark process, the bytes
    they asked for, and the bytes they hold while they live (as the allocator sizes them). */
namespace bench
{
    std::size_t allocationCount() noexcept;
    std::size_t allocatedBytes() noexcept;
    std::size_t liveHeapBytes() noexcept;

    /** The most liveHeapBytes has been since the last reset. */
    std::size_t peakLiveHeapBytes() noexcept;
    void resetPeakLiveHeapBytes() noexcept;
}
