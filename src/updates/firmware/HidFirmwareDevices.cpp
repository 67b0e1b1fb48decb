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

FifoMutex& HidFirmwareDevices::getRequestMutex()
{
    return devices.getRequestLock();
}

sigslot::connection HidFirmwareDevices::connectDeviceAdded (std::function<void (int)> callback)
{
    return devices.deviceAdded.connect (std::move (callback));
}

bool HidFirmwareDevices::isListedDevice (int deviceId)
{
    const auto info = devices.getDeviceInfo (deviceId);
    return info.has_value() && isAdmittedAltProductId (info->vendorId, info->productId);
}

std::optional<juce::uint16> HidFirmwareDevices::findLoaderProductId (juce::uint16 vendorId, juce::uint16 productId)
{
    for (const auto& model : getAdmittedModels())
        if (model.vendorId == vendorId && model.productId == productId)
            return model.altProductId;

    return {};
}

juce::uint8 HidFirmwareDevices::getResetReportId (int deviceId)
{
    const auto info = devices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return 2;

    if (isAdmittedAltProductId (info->vendorId, info->productId))
        return 2;

    if (info->vendorId != getHidVendorIds().maker)
        return 0;

    const auto pid = info->productId;
    const FirmwareVersion version { info->versionMajor, info->versionMinor, info->versionPatch };

    for (const int onReportTwo : { 28, 51, 53, 58, 60, 62, 74, 76, 84, 90, 101, 122 })
        if (pid == onReportTwo)
            return 2;

    // Older firmware of these two takes its restart on report 0.
    if (pid == 21)
        return version >= FirmwareVersion { 1, 1, 9 } ? 2 : 0;

    if (pid == 26)
        return version >= FirmwareVersion { 2, 0, 2 } ? 2 : 0;

    return 0;
}

void HidFirmwareDevices::removeDevice (int deviceId)
{
    devices.removeDevice (deviceId);
}
