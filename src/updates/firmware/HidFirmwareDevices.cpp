#include "updates/firmware/HidFirmwareDevices.h"

std::optional<FirmwareDeviceInfo> HidFirmwareDevices::getDeviceInfo (int deviceId)
{
    const auto hid = devices.getDeviceInfo (deviceId);

    if (! hid.has_value())
        return {};

    FirmwareDeviceInfo info;
    info.vendorId = hid->vendorId;
    info.productId = hid->productId;
    info.firmwareVersion = { hid->versionMajor, hid->versionMinor, hid->versionPatch };
    info.productName = hid->name;
    info.serialNumber = hid->serialNumber;
    return info;
}

bool HidFirmwareDevices::openDevice (int deviceId)
{
    devices.openDevice (deviceId);
    return devices.getOpenCount (deviceId) > 0;
}

void HidFirmwareDevices::closeDevice (int deviceId)
{
    devices.closeDevice (deviceId);
}

bool HidFirmwareDevices::writeReport (int deviceId, juce::uint8 reportId, const juce::uint8* data, juce::uint16 length)
{
    return devices.writeReport (deviceId, reportId, data, length);
}

bool HidFirmwareDevices::readReport (int deviceId, juce::uint8* buffer, int length, int timeoutMs)
{
    return devices.readReport (deviceId, buffer, (std::uint8_t) juce::jlimit (0, 255, length), timeoutMs);
}

void HidFirmwareDevices::invalidateDevice (int deviceId)
{
    devices.invalidateDevice (deviceId);
}

std::mutex& HidFirmwareDevices::getRequestMutex()
{
    return devices.getRequestLock();
}

sigslot::connection HidFirmwareDevices::connectDeviceAdded (std::function<void (int)> callback)
{
    return devices.deviceAdded.connect (std::move (callback));
}
