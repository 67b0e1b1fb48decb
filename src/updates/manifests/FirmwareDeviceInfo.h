#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

/** What the firmware updaters read of one present HID device. */
struct FirmwareDeviceInfo
{
    juce::uint16 vendorId = 0;
    juce::uint16 productId = 0;
    /** 255.255.255 until the device's version has been read. */
    FirmwareVersion firmwareVersion { 255, 255, 255 };
    juce::String productName;
    /** The USB serial number, by which a device is recognised after it re-enumerates. */
    juce::String serialNumber;
};
