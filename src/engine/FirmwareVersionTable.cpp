#include "engine/FirmwareVersionTable.h"

#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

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

bool isHidDeviceUpdatable (int deviceId, const HidDevices& hidDevices)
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

    // The wireless products that are asked over HID whether they need an update are never
    // admitted while only the consoles have rows; they answer no here.
    return isAlwaysUpdatedFirst (info->productId);
}
