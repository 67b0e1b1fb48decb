#pragma once

#include <cstddef>

namespace testsupport
{
    /** Counts the heap allocations (malloc, calloc, realloc, and so every operator new) made
        on the current thread while it lives. Scopes nest; each counts what happened during
        its own life.

        The sanitizers own the allocator, so there the counter is not available and counts
        nothing: check isAvailable() first. */
    class ScopedAllocationCount
    {
    public:
        ScopedAllocationCount() noexcept;
        ~ScopedAllocationCount();

        std::size_t count() const noexcept;

        static bool isAvailable() noexcept;

        ScopedAllocationCount (const ScopedAllocationCount&) = delete;
        ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    private:
        std::size_t start;
        bool wasCounting;
    };
}
