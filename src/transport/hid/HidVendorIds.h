#pragma once

#include <cstdint>

/** The two USB vendor ids the device registry admits: the maker's own, and the second one
    that a single transmitter model uses.

    These are settings (the application settings keep them under the two keys below, as
    numbers). The defaults stand until a value is stored; the udev rule installed by
    scripts/setup reads the same two defaults from this header, so change them here and
    nowhere else. */
struct HidVendorIds
{
    static constexpr std::uint16_t defaultMakerVendorId = 0x1234;
    static constexpr std::uint16_t defaultSecondVendorId = 0x1233;

    static constexpr const char* makerSettingKey = "MakerVendorId";
    static constexpr const char* secondSettingKey = "SecondVendorId";

    std::uint16_t maker = defaultMakerVendorId;
    std::uint16_t second = defaultSecondVendorId;

    bool operator== (const HidVendorIds&) const = default;
};
