#pragma once

#include <atomic>
#include <cstddef>

/** Counts heap allocations made through operator new in the benchmark process. */
namespace bench
{
    std::size_t allocationCount() noexcept;
}
