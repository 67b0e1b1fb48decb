#pragma once

#include <cstdint>
#include <memory>

class HidDevices;

/** Result codes of sendHidRequest. */
enum HidRequestResult
{
    hidRequestOk = 0,
    hidRequestWriteFailed = 1,
    hidRequestNoResponse = 2
};

/** One request/response exchange under the registry's request lock: writes the request as
    output report reportId and, when a response is wanted, waits up to timeoutMs for an input
    report whose first payload byte is responseId. Reports with another first byte are
    consumed and dropped. Gives 0 (ok), 1 (the write failed) or 2 (no matching response in
    time, or the device went away). */
int sendHidRequest (std::uint8_t reportId, std::uint8_t responseId,
                    const std::uint8_t* request, std::uint16_t requestLength,
                    std::uint8_t* response, std::uint8_t responseLength,
                    int deviceId, HidDevices& devices, bool responseWanted, int timeoutMs);

/** Reads reports until one whose first payload byte equals responseId arrives (true), the
    time-out passes or the device leaves the registry (false). */
bool waitForHidResponse (std::uint8_t responseId, std::uint8_t* buffer, std::uint8_t length,
                         int deviceId, HidDevices& devices, std::uint32_t timeoutMs);

/** As waitForHidResponse, taking the first report whatever its content. */
bool waitForHidReport (std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& devices, std::uint32_t timeoutMs);

/** The output report id a microphone with a signal processor expects for its parameter
    requests: 8 or 10 by product id, for devices of the maker's vendor id only. False (and
    the out value untouched) for any other device or one that is not present. */
bool getDspVariant (int deviceId, std::uint8_t& reportId, HidDevices& devices);

/** Keeps a device open for as long as it lives. */
class HidDeviceHandle
{
public:
    HidDeviceHandle (HidDevices* devices, int deviceId);
    ~HidDeviceHandle();

    static std::unique_ptr<HidDeviceHandle> create (HidDevices* devices, int deviceId)
    {
        return std::make_unique<HidDeviceHandle> (devices, deviceId);
    }

    int getDeviceId() const noexcept { return deviceId; }

    HidDeviceHandle (const HidDeviceHandle&) = delete;
    HidDeviceHandle& operator= (const HidDeviceHandle&) = delete;

private:
    HidDevices* devices;
    int deviceId;
};
