#pragma once

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' own count of the heap they manage (their runtime has it; GCC installs no
// header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport
{
    /** The bytes the process's heap holds in live blocks now, on every thread: the allocator's
        own count (the sanitizers' under a sanitizer, which owns the heap then). */
    inline std::size_t liveHeapBytes() noexcept
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return __sanitizer_get_current_allocated_bytes();
#else
        const auto info = ::mallinfo2();
        return info.uordblks + info.hblkhd;
#endif
    }
}
