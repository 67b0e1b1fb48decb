#include "devices/usbmic/MicrophoneRequests.h"

#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"

#include <algorithm>

namespace
{
    constexpr std::uint8_t requestAccepted = 0x41;
}

std::optional<MicrophoneRequest::Answer> MicrophoneRequest::exchange (HidDevices& devices, int deviceId, int timeoutMs,
                                                                      std::optional<std::uint8_t> reportId) const
{
    std::uint8_t id = 0;

    if (reportId.has_value())
        id = *reportId;
    else if (! getDspVariant (deviceId, id, devices))
        return std::nullopt;

    std::array<std::uint8_t, length> request {};
    request[0] = number;
    request[1] = read ? 1 : 0;
    request[2] = byte2;
    request[3] = byte3;

    Answer answer {};
    const auto result = sendHidRequest (id, number, request.data(), (std::uint16_t) request.size(), answer.data(),
                                        (std::uint8_t) answer.size(), deviceId, devices, true, timeoutMs);

    if (result != hidRequestOk || answer[1] != requestAccepted)
        return std::nullopt;

    return answer;
}

bool MicrophoneRequest::set (HidDevices& devices, int deviceId, std::uint8_t number, std::uint8_t value, int timeoutMs)
{
    return MicrophoneRequest { number, false, value }.exchange (devices, deviceId, timeoutMs).has_value();
}

std::optional<std::uint8_t> MicrophoneRequest::get (HidDevices& devices, int deviceId, std::uint8_t number, int timeoutMs)
{
    if (const auto answer = MicrophoneRequest { number, true }.exchange (devices, deviceId, timeoutMs))
        return (*answer)[2];

    return std::nullopt;
}

//==============================================================================
MicrophoneLink::MicrophoneLink (HidDevices& d, juce::String threadName) : devices (d), requests (std::move (threadName)) {}

MicrophoneLink::~MicrophoneLink()
{
    requests.stop();
}

void MicrophoneLink::post (std::function<void (int)> work)
{
    requests.post ([this, work = std::move (work), id = getConnectedId()] {
        if (stillConnected (id))
            work (id);
    });
}

//==============================================================================
UsbMicrophoneModel::UsbMicrophoneModel (HidDevices& d, juce::String threadName)
    : CommsTargeteable (&d), devices (d), link (d, std::move (threadName))
{
}

UsbMicrophoneModel::~UsbMicrophoneModel()
{
    // The derived model stopped both threads already; this only catches one that did not.
    stopDeviceThreads();
    handle.reset();
}

bool UsbMicrophoneModel::sendSetting (std::uint8_t number, std::uint8_t value, int timeoutMs) const
{
    return MicrophoneRequest::set (devices, getConnectedId(), number, value, timeoutMs);
}

std::optional<std::uint8_t> UsbMicrophoneModel::readSetting (std::uint8_t number, int timeoutMs) const
{
    return MicrophoneRequest::get (devices, getConnectedId(), number, timeoutMs);
}

std::optional<std::uint16_t> UsbMicrophoneModel::reconnect (int id, std::initializer_list<std::uint16_t> acceptedProductIds)
{
    handle.reset();
    link.setConnectedId (-1);

    const auto info = devices.getDeviceInfo (id);

    if (! info.has_value() || std::find (acceptedProductIds.begin(), acceptedProductIds.end(), info->productId) == acceptedProductIds.end())
        return std::nullopt;

    handle = HidDeviceHandle::create (&devices, id);
    link.setConnectedId (id);
    return info->productId;
}

void UsbMicrophoneModel::runTimer (int periodMs)
{
    // JUCE runs a period of 0 at 1 ms: 0 means stopped here.
    if (periodMs <= 0 || isStopping())
        stopTimer();
    else
        startTimer (periodMs);
}

void UsbMicrophoneModel::stopDeviceThreads()
{
    stopping = true;
    stopTimer();
    link.stop();
}
