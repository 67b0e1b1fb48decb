#pragma once

#include <atomic>
#include <cstddef>

/** Counts heap allocations made through operator new in the benchmark process, and the
    bytes they asked for. */
namespace bench
{
    std::size_t allocationCount() noexcept;
    std::size_t allocatedBytes() noexcept;
}
