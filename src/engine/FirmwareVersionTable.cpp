#include "engine/FirmwareVersionTable.h"

#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"

std::vector<std::uint16_t> getFirmwareVersionTableProductIds()
{
    using namespace ConsoleProductIds;
    std::vector<std::uint16_t> ids (mainConsole.begin(), mainConsole.end());
    ids.insert (ids.end(), compactConsole.begin(), compactConsole.end());
    ids.insert (ids.end(), streamerConsole.begin(), streamerConsole.end());
    return ids;
}

void resetFirmwareVersionTable()
{
    HidDevices::rebuildAdmittedModels (getFirmwareVersionTableProductIds());
}
