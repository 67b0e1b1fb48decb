#pragma once

namespace testsupport
{
    /** Whether the tests run under a sanitizer, which owns the allocator and slows the code. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    inline constexpr bool underSanitizer = true;
#else
    inline constexpr bool underSanitizer = false;
#endif

    /** How much longer a time bound may be under a sanitizer: it keeps a bound that tells a
        linear cost from a quadratic one, without failing on the instrumentation's cost. */
    inline constexpr double sanitizerSlowdown = underSanitizer ? 10.0 : 1.0;
}
