#include "transport/hid/HidRequests.h"

#include "transport/hid/HidDevices.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
    template <typename Accept>
    bool waitForReport (std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& devices,
                        std::uint32_t timeoutMs, Accept&& accept)
    {
        const auto start = juce::Time::getMillisecondCounter();

        while (juce::Time::getMillisecondCounter() - start < timeoutMs)
        {
            if (length > 0)
                buffer[0] = 0;

            if (devices.readReport (deviceId, buffer, length, 2) && accept())
                return true;

            if (! devices.getDeviceInfo (deviceId).has_value())
                return false;

            juce::Thread::sleep (1);
        }

        return false;
    }
}

int sendHidRequest (std::uint8_t reportId, std::uint8_t responseId,
                    const std::uint8_t* request, std::uint16_t requestLength,
                    std::uint8_t* response, std::uint8_t responseLength,
                    int deviceId, HidDevices& devices, bool responseWanted, int timeoutMs)
{
    std::scoped_lock sl (devices.getRequestLock());

    if (! devices.writeReport (deviceId, reportId, request, requestLength))
        return hidRequestWriteFailed;

    if (! responseWanted)
        return hidRequestOk;

    std::memset (response, 0, responseLength);

    return waitForHidResponse (responseId, response, responseLength, deviceId, devices,
                               (std::uint32_t) std::max (0, timeoutMs))
             ? hidRequestOk
             : hidRequestNoResponse;
}

bool waitForHidResponse (std::uint8_t responseId, std::uint8_t* buffer, std::uint8_t length,
                         int deviceId, HidDevices& devices, std::uint32_t timeoutMs)
{
    return waitForReport (buffer, length, deviceId, devices, timeoutMs,
                          [&] { return length > 0 && buffer[0] == responseId; });
}

bool waitForHidReport (std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& devices, std::uint32_t timeoutMs)
{
    return waitForReport (buffer, length, deviceId, devices, timeoutMs, [] { return true; });
}

bool getDspVariant (int deviceId, std::uint8_t& reportId, HidDevices& devices)
{
    const auto info = devices.getDeviceInfo (deviceId);

    if (! info.has_value() || info->vendorId != getHidVendorIds().maker)
        return false;

    const auto pid = info->productId;

    for (auto id : { 21, 26, 28, 51, 53, 58, 60, 62, 74, 76, 84 })
    {
        if (pid == id)
        {
            reportId = 8;
            return true;
        }
    }

    if (pid == 35)
    {
        reportId = 10;
        return true;
    }

    return false;
}

HidDeviceHandle::HidDeviceHandle (HidDevices* d, int id)
    : devices (d), deviceId (id)
{
    devices->openDevice (deviceId);
}

HidDeviceHandle::~HidDeviceHandle()
{
    devices->closeDevice (deviceId);
}
