#pragma once

#include <cstdint>

/** Eight Q31 lanes at a time under the rules of FixedPoint.h (64-bit products, saturation,
    MIN·MIN giving MAX), for the decoders' fast paths. Each operation gives in every lane the
    bits its scalar counterpart gives. Built on AVX2 where the compiler targets x86-64: the code
    is compiled for AVX2 function by function, and a caller uses it only when isAvailable()
    says the processor has it. */
#if defined(__x86_64__)
#define VELMARO_Q31_VECTOR 1
#include <immintrin.h>

/** Marks a function compiled for AVX2: it may be called only when q31x8::isAvailable(). */
#define VELMARO_AVX2 __attribute__ ((target ("avx2")))
#define VELMARO_AVX2_INLINE __attribute__ ((target ("avx2"), always_inline)) inline

/** Marks a function compiled for AVX2 and the AVX-512 extensions: it may be called only when
    q31x8::hasAvx512(). The operations below keep their 256-bit lanes there too, and so does
    code the compiler vectorises itself (GCC would otherwise clear arrays 512 bits at a time;
    Clang prefers 256 bits unless told otherwise, and has no such target option). */
#if defined(__clang__)
#define VELMARO_AVX512 __attribute__ ((target ("avx2,avx512f,avx512vl,avx512bw,avx512dq")))
#else
#define VELMARO_AVX512 __attribute__ ((target ("avx2,avx512f,avx512vl,avx512bw,avx512dq,prefer-vector-width=256")))
#endif

namespace zorv::q31x8
{
    using V = __m256i;

    inline bool isAvailable() noexcept
    {
        static const bool available = __builtin_cpu_supports ("avx2") != 0;
        return available;
    }

    inline bool hasAvx512() noexcept
    {
        static const bool available = isAvailable() && __builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0
                                   && __builtin_cpu_supports ("avx512bw") != 0 && __builtin_cpu_supports ("avx512dq") != 0;
        return available;
    }

    VELMARO_AVX2_INLINE V splat (int32_t x) noexcept { return _mm256_set1_epi32 (x); }
    VELMARO_AVX2_INLINE V zero() noexcept { return _mm256_setzero_si256(); }
    VELMARO_AVX2_INLINE V load (const int32_t* p) noexcept { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); }
    VELMARO_AVX2_INLINE void store (int32_t* p, V v) noexcept { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v); }

    /** Lanes of mask (all ones or all zeros) take b, the others a. */
    VELMARO_AVX2_INLINE V select (V mask, V b, V a) noexcept { return _mm256_blendv_epi8 (a, b, mask); }

    /** MIN becomes MAX: the one value a wrapped negation, magnitude or product gets wrong. */
    VELMARO_AVX2_INLINE V minToMax (V v) noexcept { return _mm256_xor_si256 (v, _mm256_cmpeq_epi32 (v, splat (INT32_MIN))); }

    /** MAX where x is not negative, MIN where it is: one blend on x's sign bit. */
    VELMARO_AVX2_INLINE V limitOf (V x) noexcept
    {
        return _mm256_castps_si256 (_mm256_blendv_ps (_mm256_castsi256_ps (splat (INT32_MAX)), _mm256_castsi256_ps (splat (INT32_MIN)),
                                                      _mm256_castsi256_ps (x)));
    }

    VELMARO_AVX2_INLINE V satAdd (V a, V b) noexcept
    {
        const auto sum = _mm256_add_epi32 (a, b);
        const auto overflow = _mm256_and_si256 (_mm256_xor_si256 (a, sum), _mm256_xor_si256 (b, sum));   // sign bit
        return _mm256_castps_si256 (_mm256_blendv_ps (_mm256_castsi256_ps (sum), _mm256_castsi256_ps (limitOf (a)),
                                                      _mm256_castsi256_ps (overflow)));
    }

    /** satAdd where neither lane is negative: the sum fits 32 unsigned bits. */
    VELMARO_AVX2_INLINE V satAddNonNegative (V a, V b) noexcept { return _mm256_min_epu32 (_mm256_add_epi32 (a, b), splat (INT32_MAX)); }

    /** satAdd (a, -b) as the exact difference limited: clamp (a - b). */
    VELMARO_AVX2_INLINE V satSub (V a, V b) noexcept
    {
        const auto difference = _mm256_sub_epi32 (a, b);
        const auto overflow = _mm256_and_si256 (_mm256_xor_si256 (a, b), _mm256_xor_si256 (a, difference));   // sign bit
        return _mm256_castps_si256 (_mm256_blendv_ps (_mm256_castsi256_ps (difference), _mm256_castsi256_ps (limitOf (a)),
                                                      _mm256_castsi256_ps (overflow)));
    }

    /** halfSum and halfSat of FixedPoint.h: the limited sum or difference, halved. */
    VELMARO_AVX2_INLINE V halfSum (V a, V b) noexcept { return _mm256_srai_epi32 (satAdd (a, b), 1); }
    VELMARO_AVX2_INLINE V halfDifference (V a, V b) noexcept { return _mm256_srai_epi32 (satSub (a, b), 1); }

    VELMARO_AVX2_INLINE V negate (V a) noexcept { return minToMax (_mm256_sub_epi32 (zero(), a)); }
    VELMARO_AVX2_INLINE V magnitude (V a) noexcept { return minToMax (_mm256_abs_epi32 (a)); }

    /** Bits 31 to 62 of each 64-bit product (plus 2^30 first when rounded): the scalar result,
        except that MIN·MIN comes out as MIN. */
    template <bool rounded>
    VELMARO_AVX2_INLINE V productBits (V a, V b) noexcept
    {
        auto even = _mm256_mul_epi32 (a, b);
        auto odd = _mm256_mul_epi32 (_mm256_srli_epi64 (a, 32), _mm256_srli_epi64 (b, 32));

        if constexpr (rounded)
        {
            const auto half = _mm256_set1_epi64x ((int64_t) 1 << 30);
            even = _mm256_add_epi64 (even, half);
            odd = _mm256_add_epi64 (odd, half);
        }

        return _mm256_blend_epi32 (_mm256_srli_epi64 (even, 31), _mm256_slli_epi64 (odd, 1), 0xAA);
    }

    VELMARO_AVX2_INLINE V multR (V a, V b) noexcept { return minToMax (productBits<true> (a, b)); }
    VELMARO_AVX2_INLINE V multT (V a, V b) noexcept { return minToMax (productBits<false> (a, b)); }

    /** multR and multT where no lane of b is MIN (a constant, a positive table), so no lane
        can be MIN·MIN. */
    VELMARO_AVX2_INLINE V multRNoMin (V a, V b) noexcept { return productBits<true> (a, b); }
    VELMARO_AVX2_INLINE V multTNoMin (V a, V b) noexcept { return productBits<false> (a, b); }

    /** satShift for counts in [0, 32]. */
    VELMARO_AVX2_INLINE V satShiftLeft (V x, V n) noexcept
    {
        const auto left = _mm256_sllv_epi32 (x, n);
        const auto exact = _mm256_cmpeq_epi32 (_mm256_srav_epi32 (left, n), x);
        return select (exact, left, limitOf (x));
    }

    /** satShift by a constant count in [0, 31]. */
    template <int n>
    VELMARO_AVX2_INLINE V satShiftLeftBy (V x) noexcept
    {
        const auto left = _mm256_slli_epi32 (x, n);
        return select (_mm256_cmpeq_epi32 (_mm256_srai_epi32 (left, n), x), left, limitOf (x));
    }

    /** satShift for any count. */
    VELMARO_AVX2_INLINE V satShift (V x, V n) noexcept
    {
        n = _mm256_max_epi32 (_mm256_min_epi32 (n, splat (32)), splat (-32));
        const auto right = _mm256_srav_epi32 (x, _mm256_sub_epi32 (zero(), n));   // counts of 32 fill with the sign
        return select (_mm256_cmpgt_epi32 (zero(), n), right, satShiftLeft (x, n));
    }

    /** For m read as unsigned: 30 - floor (log2 m) for m in [1, 2^30), 0 from 2^30 to 2^31. */
    VELMARO_AVX2_INLINE V headroom (V m) noexcept
    {
        // The float's exponent is floor (log2 m), or one more where rounding carried into it;
        // a shift that leaves m below 2^30 shows that case.
        const auto exponent = _mm256_and_si256 (_mm256_srli_epi32 (_mm256_castps_si256 (_mm256_cvtepi32_ps (m)), 23), splat (0xFF));
        auto shift = _mm256_sub_epi32 (splat (127 + 30), exponent);
        shift = _mm256_sub_epi32 (shift, _mm256_cmpgt_epi32 (splat (1 << 30), _mm256_sllv_epi32 (m, shift)));
        return _mm256_max_epi32 (shift, zero());
    }

    /** norm, given headroom (|x|) (which divQ31 may share for a positive divisor). */
    VELMARO_AVX2_INLINE V normFromHeadroom (V x, V headroomOfMagnitude) noexcept
    {
        const auto zeroOrMinusOne = _mm256_or_si256 (_mm256_cmpeq_epi32 (x, zero()), _mm256_cmpeq_epi32 (x, splat (-1)));
        return select (zeroOrMinusOne, splat (31), headroomOfMagnitude);
    }

    VELMARO_AVX2_INLINE V norm (V x) noexcept { return normFromHeadroom (x, headroom (_mm256_abs_epi32 (x))); }

    /** multRNoMin of the low 32 bits of each 64-bit lane, left in the low 32 bits of the lane
        (its high half holds other bits, which the next such product ignores). A chain of
        products in this form skips splitting the lanes before each product and joining them
        after it: shorter and fewer steps where each product waits for the one before. */
    VELMARO_AVX2_INLINE V multRNoMinLow (V a, V b) noexcept
    {
        return _mm256_srli_epi64 (_mm256_add_epi64 (_mm256_mul_epi32 (a, b), _mm256_set1_epi64x ((int64_t) 1 << 30)), 31);
    }

    /** divQ31 given headroom (b), which matters only where 0 < b. */
    VELMARO_AVX2_INLINE V divQ31 (V a, V b, V shift) noexcept
    {
        const auto absA = _mm256_min_epu32 (_mm256_abs_epi32 (a), splat (INT32_MAX));   // |MIN| as MAX: out of range
        const auto inRange = _mm256_cmpgt_epi32 (b, absA);

        const auto ua = _mm256_sllv_epi32 (a, shift);
        const auto ub = _mm256_sllv_epi32 (b, shift);

        // With ub in [2^30, 2^31) the first estimate lies in [2^30, 2^31), the next in
        // [2^29, 2^30] before doubling and [2^30, MAX] after: never MIN, never negative.
        // Lanes out of range hold anything and are replaced below.
        // The even and the odd lanes run the Newton steps apart, each in the low halves of
        // 64-bit lanes (32-bit steps there see only their own lane's low bits).
        const auto x0 = _mm256_sub_epi32 (splat ((int32_t) 0xBFFFFFFF), ub);
        V part[2];

        for (int odd = 0; odd < 2; ++odd)
        {
            const auto b32 = odd != 0 ? _mm256_srli_epi64 (ub, 32) : ub;
            auto x = odd != 0 ? _mm256_srli_epi64 (x0, 32) : x0;
            x = _mm256_sub_epi32 (x, multRNoMinLow (multRNoMinLow (x, x), b32));
            x = satAddNonNegative (x, x);
            x = _mm256_sub_epi32 (x, multRNoMinLow (multRNoMinLow (x, x), b32));
            part[odd] = multRNoMinLow (x, odd != 0 ? _mm256_srli_epi64 (ua, 32) : ua);
        }

        // In range |ua| < ub, so ua is never MIN; two saturating doublings are one shift by 2.
        const auto q = satShiftLeftBy<2> (_mm256_blend_epi32 (part[0], _mm256_slli_epi64 (part[1], 32), 0xAA));

        // A divisor of 0 is never in range and gives 0.
        return select (inRange, q, _mm256_andnot_si256 (_mm256_cmpeq_epi32 (b, zero()), limitOf (a)));
    }

    VELMARO_AVX2_INLINE V divQ31 (V a, V b) noexcept { return divQ31 (a, b, headroom (b)); }
}
#endif
