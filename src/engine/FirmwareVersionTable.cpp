#include "engine/FirmwareVersionTable.h"

#include "devices/wireless/WirelessCommands.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequests.h"

#include <mutex>

namespace
{
    struct Table
    {
        std::mutex lock;
        std::vector<FirmwareVersionEntry> rows;
    };

    Table& table()
    {
        static Table t;
        return t;
    }

    constexpr FirmwareVersion dravikFirstGatedVersion { 0, 3, 0 };

    /** The two old wireless products that are never used before an update. */
    bool isAlwaysUpdatedFirst (std::uint16_t productId) { return productId == 30 || productId == 31; }

    /** The wireless products that are asked over HID whether they need an update. */
    bool isAskedForUpdate (std::uint16_t productId)
    {
        for (auto id : { 41, 42, 45, 46, 61, 68, 70, 86, 88, 95, 97, 99, 110, 112 })
            if (productId == id)
                return true;

        return false;
    }

    bool deviceAsksForUpdate (int deviceId, std::uint16_t productId, HidDevices& hidDevices)
    {
        const HidDeviceHandle handle (&hidDevices, deviceId);

        if (productId == 99 || productId == 61)
        {
            bool isZero = true;

            if (hidCommand8 (deviceId, isZero, hidDevices) && ! isZero)
                return true;
        }

        bool isSet = false;

        if (hidCommand6 (deviceId, isSet, hidDevices) && isSet)
            return true;

        // A device that does not ask is told to check its battery profile; a failed query
        // counts as no update needed.
        hidCommandWV (deviceId, hidDevices);
        return false;
    }
}

std::vector<FirmwareVersionEntry> makeStartupFirmwareVersionRows (FirmwareVersion mainConsole,
                                                                  FirmwareVersion compactConsole,
                                                                  FirmwareVersion streamerConsole)
{
    std::vector<FirmwareVersionEntry> rows;

    auto add = [&rows] (const auto& productIds, FirmwareVersion version) {
        for (auto pid : productIds)
            rows.push_back ({ pid, version, {}, {}, false });
    };

    add (ConsoleProductIds::mainConsole, mainConsole);
    add (ConsoleProductIds::compactConsole, compactConsole);
    add (ConsoleProductIds::streamerConsole, streamerConsole);
    return rows;
}

void resetFirmwareVersionTable (const std::vector<FirmwareVersionEntry>& rows)
{
    std::vector<std::uint16_t> productIds;

    {
        auto& t = table();
        std::scoped_lock sl (t.lock);
        t.rows = rows;
    }

    for (auto& row : rows)
        productIds.push_back (row.productId);

    HidDevices::rebuildAdmittedModels (productIds);
}

std::vector<FirmwareVersionEntry> getFirmwareVersionTable()
{
    auto& t = table();
    std::scoped_lock sl (t.lock);
    return t.rows;
}

bool hasFirmwareVersionRow (std::uint16_t productId)
{
    for (auto& row : getFirmwareVersionTable())
        if (row.productId == productId)
            return true;

    return false;
}

std::optional<bool> updateNeedOfRecord (int deviceId, HidDevices& hidDevices)
{
    const auto info = hidDevices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return false;

    if (isAdmittedAltProductId (info->vendorId, info->productId))
        return true;

    const FirmwareVersion firmware { info->versionMajor, info->versionMinor, info->versionPatch };

    if (isDravikProductId (info->productId) && firmware < dravikFirstGatedVersion)
        return false;

    for (auto& row : getFirmwareVersionTable())
        if (row.productId == info->productId && firmware < row.requiredVersion)
            return true;

    if (isAlwaysUpdatedFirst (info->productId))
        return true;

    if (isAskedForUpdate (info->productId))
        return std::nullopt;

    return false;
}

bool askDeviceWhetherUpdateNeeded (int deviceId, HidDevices& hidDevices)
{
    const auto info = hidDevices.getDeviceInfo (deviceId);
    return info.has_value() && deviceAsksForUpdate (deviceId, info->productId, hidDevices);
}

bool isHidDeviceUpdatable (int deviceId, HidDevices& hidDevices)
{
    if (const auto known = updateNeedOfRecord (deviceId, hidDevices))
        return *known;

    return askDeviceWhetherUpdateNeeded (deviceId, hidDevices);
}
