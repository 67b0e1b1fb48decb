#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** What is known of one admitted HID interface. Copied by value. */
struct HidDeviceInfo
{
    std::uint16_t vendorId = 0;
    /** The current product id: a device in its firmware-update mode shows its alternate one. */
    std::uint16_t productId = 0;
    /** The top-level usage page the interface was admitted on; 0xFFFF when it could not be read. */
    std::uint16_t usagePage = 0xFFFF;
    /** The interface path the backend opens (a /dev/hidrawN node on Linux). */
    juce::String path;
    /** The model name from the admitted-model list; empty until the device is added. */
    juce::String name;
    /** The HID serial number string; empty when the device gives none. */
    juce::String serialNumber;
    std::uint8_t versionMajor = 255;
    std::uint8_t versionMinor = 255;
    std::uint8_t versionPatch = 255;
    /** Identifies a sibling USB interface of the same composite device (its sysfs path on
        Linux); empty when it cannot be found. */
    juce::String companionInterfaceId;
};
