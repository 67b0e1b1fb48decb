#include "devices/wireless/WirelessCommands.h"

#include "transport/hid/HidRequests.h"

#include <array>
#include <cstdint>

bool sendHidCommand (int deviceId, HidDevices& devices)
{
    constexpr std::uint8_t reportId = 1;
    constexpr std::array<std::uint8_t, 8> massStorage { 0x51, 0, 0, 0, 0, 0, 0, 0 };

    HidDeviceHandle handle (&devices, deviceId);
    return sendHidRequest (reportId, 0, massStorage.data(), (std::uint16_t) massStorage.size(), nullptr, 0, deviceId,
                           devices, false, 0)
        == hidRequestOk;
}
