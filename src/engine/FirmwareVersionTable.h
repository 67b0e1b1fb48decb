#pragma once

#include "core/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

class HidDevices;

/** One row of the firmware version table: the lowest firmware with which a product may be
    used. The label, spare version and spare flag are carried but empty in every row the
    application makes. */
struct FirmwareVersionEntry
{
    std::uint16_t productId = 0;
    FirmwareVersion requiredVersion;
    juce::String label;
    FirmwareVersion spareVersion;
    bool spareFlag = false;
};

/** The ten rows start-up passes: the three console families, each at the console firmware
    version the firmware data layer reads for the family's first product code. */
std::vector<FirmwareVersionEntry> makeStartupFirmwareVersionRows (FirmwareVersion mainConsole,
                                                                  FirmwareVersion compactConsole,
                                                                  FirmwareVersion streamerConsole);

/** Replaces the process-wide table with the rows, in their order, and cuts the admitted USB
    models down to the table's products (the first known model of each row's product id), so
    only products with a row are ever admitted. Call before the HID registry is built. */
void resetFirmwareVersionTable (const std::vector<FirmwareVersionEntry>& rows);

/** A copy of the table, in insertion order. */
std::vector<FirmwareVersionEntry> getFirmwareVersionTable();

/** Whether the table has a row for the product id. */
bool hasFirmwareVersionRow (std::uint16_t productId);

/** True when the device must have its firmware updated before it can be used: it shows the
    update-mode product id of an admitted model, its firmware is below its row's required
    version, or it is one of the two old wireless products that are always updated first, or
    it is a wireless product that answers over HID that it needs one (these queries hold the
    calling thread for up to two seconds each). A Dravik device below 0.3.0 never is. False
    when the registry has no record of it. */
bool isHidDeviceUpdatable (int deviceId, HidDevices& hidDevices);

/** The two halves of isHidDeviceUpdatable, for callers that must not wait for the device:
    what the registry's record tells (nothing when the device itself must be asked, which
    updateNeedOfRecord never does), and the question put to the device (up to three
    exchanges of up to two seconds each; call it off the message thread). */
std::optional<bool> updateNeedOfRecord (int deviceId, HidDevices& hidDevices);
bool askDeviceWhetherUpdateNeeded (int deviceId, HidDevices& hidDevices);
