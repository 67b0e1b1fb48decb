#include "support/AllocationCounter.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMARO_COUNT_ALLOCATIONS 0
#else
#define VELMARO_COUNT_ALLOCATIONS 1
#endif

namespace
{
    // Plain thread-local values: reading them never allocates.
    thread_local bool counting = false;
    thread_local std::size_t allocations = 0;
}

#if VELMARO_COUNT_ALLOCATIONS
// The test program's own allocation functions, in front of the C library's: operator new
// and everything else that allocates ends up here.
extern "C"
{
    void* __libc_malloc (std::size_t) noexcept;
    void* __libc_calloc (std::size_t, std::size_t) noexcept;
    void* __libc_realloc (void*, std::size_t) noexcept;

    void* malloc (std::size_t size) noexcept
    {
        if (counting)
            ++allocations;

        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        if (counting)
            ++allocations;

        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size) noexcept
    {
        if (counting)
            ++allocations;

        return __libc_realloc (p, size);
    }
}
#endif

namespace testsupport
{
    ScopedAllocationCount::ScopedAllocationCount() noexcept : start (allocations), wasCounting (counting)
    {
        counting = true;
    }

    ScopedAllocationCount::~ScopedAllocationCount()
    {
        counting = wasCounting;
    }

    std::size_t ScopedAllocationCount::count() const noexcept
    {
        return allocations - start;
    }

    bool ScopedAllocationCount::isAvailable() noexcept
    {
        return VELMARO_COUNT_ALLOCATIONS != 0;
    }
}
