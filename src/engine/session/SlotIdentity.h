#pragma once

#include "core/DeviceUID.h"
#include "core/FirmwareVersion.h"
#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

/** Who occupies a device slot, whatever its family: the key, the name, whether a device has
    been built into it, and the serial number and firmware version it reported. Every family's
    handle gives it beside the family's own record, for the pages that show who the device is.

    Built in place and never moved or copied: pages keep pointers to its members. Message
    thread only. */
struct SlotIdentity
{
    using UID = DeviceUID;

    SlotIdentity() = default;

    /** Whether the slot is free: its key is exactly {-1, 0}. */
    bool isFree() const noexcept { return uid == noDeviceUID; }

    Property<juce::String> name;
    /** True once a device has been built into the slot. */
    Property<bool> connected { false };
    UID uid;
    juce::String serialNumber;
    /** 255.255.255 until the device's version has been read. */
    FirmwareVersion firmwareVersion { 0xff, 0xff, 0xff };

    SlotIdentity (const SlotIdentity&) = delete;
    SlotIdentity& operator= (const SlotIdentity&) = delete;
};
