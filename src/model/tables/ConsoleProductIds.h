#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

/** The USB product ids of the three console families. The first id of a family is its
    primary one (the main console's 0x30 and the compact console's 0x4F carry the vendor
    interface on usage page 0x00FF; the streamer's 56 names its own manifest entry). */
namespace ConsoleProductIds
{
    inline constexpr std::array<std::uint16_t, 4> mainConsole { 0x30, 0x37, 0x72, 0x78 };      // 48, 55, 114, 120
    inline constexpr std::array<std::uint16_t, 4> compactConsole { 0x4F, 0x50, 0x73, 0x79 };   // 79, 80, 115, 121
    inline constexpr std::array<std::uint16_t, 2> streamerConsole { 0x38, 0x55 };              // 56, 85

    template <std::size_t n>
    constexpr bool isOneOf (const std::array<std::uint16_t, n>& ids, int productId) noexcept
    {
        return std::find (ids.begin(), ids.end(), productId) != ids.end();
    }

    constexpr bool isMainConsole (int productId) noexcept { return isOneOf (mainConsole, productId); }
    constexpr bool isCompactConsole (int productId) noexcept { return isOneOf (compactConsole, productId); }
    constexpr bool isStreamerConsole (int productId) noexcept { return isOneOf (streamerConsole, productId); }

    constexpr bool isConsole (int productId) noexcept
    {
        return isMainConsole (productId) || isCompactConsole (productId) || isStreamerConsole (productId);
    }
}
