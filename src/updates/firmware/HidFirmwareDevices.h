#pragma once

#include "transport/hid/HidDevices.h"
#include "updates/firmware/FirmwareDevices.h"

/** The firmware updaters' view of the application's HID device registry. */
class HidFirmwareDevices : public FirmwareDevices
{
public:
    explicit HidFirmwareDevices (HidDevices& registry) : devices (registry) {}

    std::optional<FirmwareDeviceInfo> getDeviceInfo (int deviceId) override;
    bool openDevice (int deviceId) override;
    void closeDevice (int deviceId) override;
    bool writeReport (int deviceId, juce::uint8 reportId, const juce::uint8* data, juce::uint16 length) override;
    bool readReport (int deviceId, juce::uint8* buffer, int length, int timeoutMs) override;
    void invalidateDevice (int deviceId) override;
    FifoMutex& getRequestMutex() override;
    sigslot::connection connectDeviceAdded (std::function<void (int)> callback) override;
    bool isListedDevice (int deviceId) override;
    std::optional<juce::uint16> findLoaderProductId (juce::uint16 vendorId, juce::uint16 productId) override;
    juce::uint8 getResetReportId (int deviceId) override;
    void removeDevice (int deviceId) override;

private:
    HidDevices& devices;
};
