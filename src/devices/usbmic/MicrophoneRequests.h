#pragma once

#include "devices/CommsTargeteable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class HidDevices;
class HidDeviceHandle;

/** One 27-byte setting request of a USB microphone or interface: byte 0 the setting's
    number, byte 1 0 to set or 1 to read, bytes 2 and 3 the value (or an index and the value).
    The answer echoes the number and is accepted with 'A' in byte 1. */
struct MicrophoneRequest
{
    static constexpr int length = 27;
    static constexpr int defaultTimeoutMs = 2000;

    std::uint8_t number = 0;
    bool read = false;
    std::uint8_t byte2 = 0;
    std::uint8_t byte3 = 0;

    using Answer = std::array<std::uint8_t, length>;

    /** One exchange under the registry's request lock. The report id is the one the
        registry's product table gives the device, unless one is named. Gives the answer when
        it was accepted; nothing when no report id applies (nothing is sent), the write
        failed, no answer came in time or the device refused. */
    std::optional<Answer> exchange (HidDevices& devices, int deviceId, int timeoutMs = defaultTimeoutMs,
                                    std::optional<std::uint8_t> reportId = std::nullopt) const;
};

/** What the USB microphone models share: the device they hold open, their setting requests
    and a high-resolution timer that stops without ever being cut off.

    The device id the requests go to is kept apart from the `deviceId` property, so that the
    timer's thread never reads the property the message thread writes. Every model stops its
    timer first thing in its destructor (stopTicking), while its members still exist. */
class UsbMicrophoneModel : public CommsTargeteable,
                           protected juce::HighResolutionTimer
{
public:
    ~UsbMicrophoneModel() override;

    /** The id the model's requests go to; -1 when it holds no accepted device. */
    int getConnectedId() const noexcept { return connectedId.load(); }

protected:
    explicit UsbMicrophoneModel (HidDevices& devices);

    /** Sets or reads one setting of the connected device. */
    bool sendSetting (std::uint8_t number, std::uint8_t value, int timeoutMs = MicrophoneRequest::defaultTimeoutMs) const;
    std::optional<std::uint8_t> readSetting (std::uint8_t number, int timeoutMs = MicrophoneRequest::defaultTimeoutMs) const;

    /** Drops the held device (closing it), then opens the id when it is present and its
        product is one of the accepted; gives the product id when it was opened. */
    std::optional<std::uint16_t> reconnect (int id, std::initializer_list<std::uint16_t> acceptedProductIds);

    /** Runs the timer at the period; 0 stops it (waiting for a running tick). */
    void runTimer (int periodMs);
    /** Stops the timer for good: a running tick sees isStopping() between its requests and
        ends early; its current request is waited out. */
    void stopTicking();
    bool isStopping() const noexcept { return stopping.load(); }

    HidDevices& devices;

private:
    std::unique_ptr<HidDeviceHandle> handle;
    std::atomic<int> connectedId { -1 };
    std::atomic<bool> stopping { false };
};
