#pragma once

#include <cstdint>

/** The two USB vendor ids the device registry admits: the maker's own, and the second one
    that a single transmitter model uses.

    These are settings. Until the application settings own them, the defaults below stand;
    the udev rule installed by scripts/setup reads the same two values from this header, so
    change them here (or through the setting, once it exists) and nowhere else. */
struct HidVendorIds
{
    static constexpr std::uint16_t defaultMakerVendorId = 0x1234;
    static constexpr std::uint16_t defaultSecondVendorId = 0x1233;

    std::uint16_t maker = defaultMakerVendorId;
    std::uint16_t second = defaultSecondVendorId;

    bool operator== (const HidVendorIds&) const = default;
};
