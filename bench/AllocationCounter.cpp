#include "AllocationCounter.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace
{
    std::atomic<std::size_t> allocations { 0 };
    std::atomic<std::size_t> bytes { 0 };
    std::atomic<std::size_t> liveBytes { 0 };
    std::atomic<std::size_t> peakBytes { 0 };

    void raisePeak (std::size_t live) noexcept
    {
        auto peak = peakBytes.load (std::memory_order_relaxed);

        while (live > peak && ! peakBytes.compare_exchange_weak (peak, live, std::memory_order_relaxed))
        {
        }
    }

    void release (void* p) noexcept
    {
        if (p != nullptr)
            liveBytes.fetch_sub (malloc_usable_size (p), std::memory_order_relaxed);

        std::free (p);
    }
}

std::size_t bench::allocationCount() noexcept { return allocations.load (std::memory_order_relaxed); }
std::size_t bench::allocatedBytes() noexcept { return bytes.load (std::memory_order_relaxed); }
std::size_t bench::liveHeapBytes() noexcept { return liveBytes.load (std::memory_order_relaxed); }
std::size_t bench::peakLiveHeapBytes() noexcept { return peakBytes.load (std::memory_order_relaxed); }
void bench::resetPeakLiveHeapBytes() noexcept { peakBytes.store (liveBytes.load (std::memory_order_relaxed), std::memory_order_relaxed); }

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    bytes.fetch_add (size, std::memory_order_relaxed);

    if (auto* p = std::malloc (size == 0 ? 1 : size))
    {
        const auto usable = malloc_usable_size (p);
        raisePeak (liveBytes.fetch_add (usable, std::memory_order_relaxed) + usable);
        return p;
    }

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size) { return operator new (size); }

// The standard library asks for some buffers without exceptions; they must come from the same
// heap the deletes below return them to.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return operator new (size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
