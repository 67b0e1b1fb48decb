#pragma once

namespace testsupport
{
    /** Whether the tests run under a sanitizer that owns the allocator (the address and the
        thread sanitizer replace malloc; the undefined-behaviour sanitizer alone does not). */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    inline constexpr bool sanitizerOwnsAllocator = true;
#else
    inline constexpr bool sanitizerOwnsAllocator = false;
#endif

    /** Whether the tests run under any sanitizer, which slows the code. GCC gives no macro
        for the undefined-behaviour sanitizer, so its build defines one of its own. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(VELMARO_UNDEFINED_SANITIZER)
    inline constexpr bool underSanitizer = true;
#else
    inline constexpr bool underSanitizer = false;
#endif

    /** How much longer a time bound may be under a sanitizer: it keeps a bound that tells a
        linear cost from a quadratic one, without failing on the instrumentation's cost. */
    inline constexpr double sanitizerSlowdown = underSanitizer ? 10.0 : 1.0;
}
