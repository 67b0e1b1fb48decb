#include "engine/FirmwareVersionTable.h"

#include "transport/hid/HidDevices.h"

std::vector<std::uint16_t> getFirmwareVersionTableProductIds()
{
    return {
        0x30, 0x37, 0x72, 0x78,   // main console
        0x4F, 0x50, 0x73, 0x79,   // compact console
        0x38, 0x55                // streamer console
    };
}

void resetFirmwareVersionTable()
{
    HidDevices::rebuildAdmittedModels (getFirmwareVersionTableProductIds());
}
