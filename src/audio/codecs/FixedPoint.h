#pragma once

#include <cstdint>

/** The 32-bit fixed-point arithmetic shared by the KPX sample decoders. Values are Q31
    (a signed 32-bit integer stands for value / 2^31) and every operation saturates instead of
    wrapping, so that a decoder gives the same bits as the device whatever it is fed. Products
    are formed in 64 bits; no shift here ever reaches 32 on a 32-bit value. */
namespace zorv::q31
{
    inline constexpr int32_t minValue = INT32_MIN;
    inline constexpr int32_t maxValue = INT32_MAX;

    constexpr int32_t clamp (int64_t v) noexcept
    {
        return v > maxValue ? maxValue : (v < minValue ? minValue : (int32_t) v);
    }

    constexpr int32_t satAdd (int32_t a, int32_t b) noexcept
    {
        int32_t sum = 0;

        if (__builtin_add_overflow (a, b, &sum))
            return a < 0 ? minValue : maxValue;

        return sum;
    }

    /** -a, except that -MIN gives MAX. */
    constexpr int32_t negate (int32_t a) noexcept { return a == minValue ? maxValue : -a; }

    /** |a|, except that |MIN| gives MAX. */
    constexpr int32_t magnitude (int32_t a) noexcept { return a < 0 ? negate (a) : a; }

    /** The product shifted right 31, rounded by bit 30 of the 64-bit product. */
    constexpr int32_t multR (int32_t a, int32_t b) noexcept
    {
        // Adding 2^30 before the shift rounds by bit 30. Only MIN·MIN (2^62) reaches 2^31,
        // which wraps to MIN here: no other product rounds to MIN.
        const auto r = (int32_t) (((int64_t) a * b + ((int64_t) 1 << 30)) >> 31);
        return r == minValue ? maxValue : r;
    }

    /** The product shifted right 31, toward minus infinity. */
    constexpr int32_t multT (int32_t a, int32_t b) noexcept
    {
        // As in multR, only MIN·MIN wraps to MIN.
        const auto r = (int32_t) (((int64_t) a * b) >> 31);
        return r == minValue ? maxValue : r;
    }

    /** x·2^n for n >= 0 with saturation, x shifted right arithmetically for n < 0; n is
        first limited to [-32, 32]. */
    constexpr int32_t satShift (int32_t x, int n) noexcept
    {
        if (n > 31)
            n = 32;
        else if (n < -31)
            n = -32;

        if (n >= 0)
            return clamp ((int64_t) x * ((int64_t) 1 << n));

        return (int32_t) ((int64_t) x >> -n);
    }

    /** The number of doublings that bring |x| to at least 2^30; 31 for 0 and -1, 0 for MIN. */
    constexpr int norm (int32_t x) noexcept
    {
        if (x == 0 || x == -1)
            return 31;

        auto m = x < 0 ? (uint64_t) - (int64_t) x : (uint64_t) x;
        int n = 0;

        // m < 2^31 here unless x is MIN (which needs no doubling).
        if (m < (1u << 30))
            n = __builtin_clz ((uint32_t) m) - 1;

        return n;
    }

    /** (a + b) / 2, limited to [-2^30, 2^30 - 1]. */
    constexpr int32_t halfSum (int64_t a, int64_t b) noexcept
    {
        // Limiting the sum to 32 bits first gives 0x3FFFFFFF and -0x40000000 at the ends.
        return clamp (a + b) >> 1;
    }

    /** a / 2 under the same limits as halfSum; a is an exact (64-bit) sum or difference. */
    constexpr int32_t halfSat (int64_t a) noexcept { return halfSum (a, 0); }

    /** Fractional division a / b in Q31: 0 when b is 0; MAX (MIN for negative a) when
        |a| >= b; otherwise two Newton steps on the reciprocal of b. */
    constexpr int32_t divQ31 (int32_t a, int32_t b) noexcept
    {
        if (b == 0)
            return 0;

        const auto absA = a < 0 ? -(int64_t) a : (int64_t) a;

        if (absA >= b)
            return a < 0 ? minValue : maxValue;

        // 0 <= |a| < b here, so b is positive and doubling a cannot overflow.
        const int shift = __builtin_clz ((uint32_t) b) - 1;
        auto ua = (uint32_t) a << shift;
        auto ub = (uint32_t) b << shift;
        a = (int32_t) ua;
        b = (int32_t) ub;

        auto x = (int32_t) (0xBFFFFFFFu - ub);

        for (int round = 0; round < 2; ++round)
        {
            const auto t = multR (x, x);
            const auto u = multR (t, b);
            x = (int32_t) ((uint32_t) x - (uint32_t) u);

            if (round == 0)
                x = satAdd (x, x);
        }

        auto q = multR (a, x);
        q = satAdd (q, q);
        return satAdd (q, q);
    }

    // clang-format off
    inline constexpr int32_t log2Base[32] = {
        0x0, 0xB5D69, 0x1663F6, 0x2118B0, 0x2B8034, 0x359EBC, 0x3F782D, 0x49101E,
        0x5269E1, 0x5B8887, 0x646EE9, 0x6D1FB0, 0x759D4F, 0x7DEA15, 0x860828, 0x8DF989,
        0x95C01A, 0x9D5D9F, 0xA4D3C2, 0xAC2410, 0xB35004, 0xBA58FF, 0xC1404E, 0xC80730,
        0xCEAECF, 0xD53847, 0xDBA4A4, 0xE1F4E4, 0xE829FB, 0xEE44CC, 0xF44635, 0xFA2F03
    };

    inline constexpr int32_t log2Slope[32] = {
        0xB5D69, 0xB068D, 0xAB4BA, 0xA6783, 0xA1E87, 0x9D971, 0x997F1, 0x959C2,
        0x91EA6, 0x8E662, 0x8B0C5, 0x87D9F, 0x84CC6, 0x81E12, 0x7F160, 0x7C691,
        0x79D85, 0x77622, 0x7504E, 0x72BF3, 0x708FA, 0x6E74F, 0x6C6E2, 0x6A79F,
        0x68977, 0x66C5C, 0x65040, 0x63516, 0x61AD1, 0x60168, 0x5E8CE, 0x5D0FB
    };

    inline constexpr int32_t pow2Base[32] = {
        0x800000, 0x82CD87, 0x85AAC3, 0x88980E, 0x8B95C2, 0x8EA43A, 0x91C3D3, 0x94F4EF,
        0x9837F1, 0x9B8D3A, 0x9EF532, 0xA27043, 0xA5FED7, 0xA9A15A, 0xAD583F, 0xB123F4,
        0xB504F3, 0xB8FBAF, 0xBD08A4, 0xC12C4C, 0xC56729, 0xC9B9BD, 0xCE248C, 0xD2A81C,
        0xD744FC, 0xDBFBB6, 0xE0CCDF, 0xE5B906, 0xEAC0C6, 0xEFE4B9, 0xF5257D, 0xFA83B3
    };

    inline constexpr int32_t pow2Slope[32] = {
        0x2CD86, 0x2DD3C, 0x2ED4B, 0x2FDB3, 0x30E77, 0x31F99, 0x3311C, 0x34300,
        0x35549, 0x367F8, 0x37B10, 0x38E93, 0x3A284, 0x3B6E4, 0x3CBB6, 0x3E0FD,
        0x3F6BC, 0x40CF4, 0x423A9, 0x43ADD, 0x45293, 0x46ACE, 0x48391, 0x49CDF,
        0x4B6BA, 0x4D127, 0x4EC27, 0x507C0, 0x523F2, 0x540C3, 0x55E35, 0x57C4D
    };
    // clang-format on

    /** log2 (a / 2^30) in Q24 for positive a, by a 32-segment linear table. */
    constexpr int32_t log2Q24 (int32_t a) noexcept
    {
        const int n = norm (a);
        const auto c = (uint32_t) a << n;
        const auto r = c - (1u << 30);

        // For positive a, r is below 2^30; the mask only keeps other inputs inside the table.
        const auto k = (r >> 25) & 31;
        const auto f = (int32_t) (r & 0x1FFFFFF);
        return (int32_t) ((uint32_t) multR (f * 64, log2Slope[k]) + (uint32_t) log2Base[k] - ((uint32_t) n << 24));
    }

    /** 2^(a / 2^24) scaled so that pow2Q24 (0) is 2^30, by a 32-segment linear table. */
    constexpr int32_t pow2Q24 (int32_t a) noexcept
    {
        const auto k = ((uint32_t) a >> 19) & 31;
        const int e = (a >> 24) + 7;
        const auto f = (int32_t) (((uint32_t) a & 0x7FFFF) << 12);
        const auto m = multR (f, pow2Slope[k]) + pow2Base[k];
        return satShift (m, e);
    }
}
