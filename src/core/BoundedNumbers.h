#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

/** Numbers that came from outside (a console, a unit, a file) on their way to a pixel, a size,
    a step or an index. Every conversion is defined for every input: a NaN, an infinity or a
    value beyond the target type gives a value inside the bounds asked for, never undefined
    behaviour. */
namespace Bounded
{
    /** How far from the origin a console's number may place anything on screen, in pixels:
        68 video frames wide (1920), far past anything that can be seen or dragged. A sum or
        difference of a few such numbers never overflows an int, and an outline around such an
        area keeps JUCE's float path code exact (its dashes stop advancing past about 5.4e8
        pixels, and every pixel below 2^24 is a float of its own). */
    inline constexpr int maxPixels = 1 << 17;

    /** The value cut towards zero and clamped into [lo, hi]; a NaN gives the bound nearest 0. */
    template <typename Number>
    constexpr int toInt (Number value, int lo, int hi) noexcept
    {
        static_assert (std::is_arithmetic_v<Number>);

        if constexpr (std::is_floating_point_v<Number>)
        {
            if (value != value)   // NaN
                return std::clamp (0, lo, hi);

            // Both bounds are compared as the floating type, so the cast below is in range.
            if (value <= (Number) lo)
                return lo;

            if (value >= (Number) hi)
                return hi;

            return (int) value;
        }
        else if constexpr (std::is_same_v<Number, bool>)
        {
            return std::clamp ((int) value, lo, hi);
        }
        else
        {
            if (std::cmp_less (value, lo))
                return lo;

            if (std::cmp_greater (value, hi))
                return hi;

            return (int) value;
        }
    }

    /** The value cut towards zero and clamped into the 64-bit range; a NaN gives 0. */
    template <typename Number>
    constexpr std::int64_t toInt64 (Number value) noexcept
    {
        static_assert (std::is_floating_point_v<Number>);

        if (value != value)   // NaN
            return 0;

        // 2^63 is exact as any floating type; the largest int64 is not, so compare with it.
        constexpr auto limit = (Number) 9223372036854775808.0;

        if (value <= -limit)
            return std::numeric_limits<std::int64_t>::min();

        if (value >= limit)
            return std::numeric_limits<std::int64_t>::max();

        return (std::int64_t) value;
    }

    /** A double on its way to a float: one beyond the float range becomes the infinity of its
        sign, as IEEE arithmetic rounds it, instead of the undefined conversion. */
    constexpr float toFloat (double value) noexcept
    {
        if (value > (double) std::numeric_limits<float>::max())
            return std::numeric_limits<float>::infinity();

        if (value < (double) -std::numeric_limits<float>::max())
            return -std::numeric_limits<float>::infinity();

        return (float) value;
    }

    /** The decimal digits at the start of the text as an unsigned number, 0 when there are
        none; digits that name a number past the 64-bit range give the largest one, instead of
        wrapping round to a small and plausible value. */
    constexpr std::uint64_t leadingDigits (const char* text) noexcept
    {
        constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t value = 0;

        for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
        {
            const auto digit = (std::uint64_t) (*text - '0');

            if (value > (largest - digit) / 10u)
                value = largest;
            else
                value = value * 10u + digit;
        }

        return value;
    }

    /** A position on screen: within maxPixels either side of the origin. */
    template <typename Number>
    constexpr int pixel (Number value) noexcept
    {
        return toInt (value, -maxPixels, maxPixels);
    }

    /** A size on screen: from 0 to maxPixels. */
    template <typename Number>
    constexpr int length (Number value) noexcept
    {
        return toInt (value, 0, maxPixels);
    }

    /** A floating value on screen: within maxPixels either side of the origin; a NaN gives 0. */
    template <typename Number>
    constexpr float pixelF (Number value) noexcept
    {
        if (value != value)   // NaN
            return 0.0f;

        return (float) std::clamp ((double) value, (double) -maxPixels, (double) maxPixels);
    }

    /** The value as an index into a list of `size` entries, or nothing when it names none. */
    template <typename Number>
    constexpr std::optional<std::size_t> index (Number value, std::size_t size) noexcept
    {
        static_assert (std::is_integral_v<Number>);

        if (std::cmp_less (value, 0) || ! std::cmp_less (value, size))
            return std::nullopt;

        return (std::size_t) value;
    }

    /** How much of the whole the part is, from 0 to 1: a part beyond the whole is all of it,
        and nothing of an empty whole is used. */
    constexpr double fraction (std::uint64_t part, std::uint64_t whole) noexcept
    {
        if (whole == 0)
            return 0.0;

        return part >= whole ? 1.0 : (double) part / (double) whole;
    }
}
