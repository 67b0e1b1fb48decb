#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/endpoints/CaptureMixer.h"

#include <juce_events/juce_events.h>

#include <memory>

/** The capture endpoint of a device slot: the input level of the USB sound card that belongs
    to the slot's HID device, in dB, with the range and step the card reports.

    The device counts as open while the registry has its HID record, so a present device is
    connected whether or not it has a sound card. Once open, its card is looked for in sysfs
    by vendor id, product id and serial number; while none is found the search is repeated on
    every poll, `volumeAvailable` stays false and the limits stay 0. With a card, the level is
    polled every 200 ms and every change of `levelDb` is written to the card: `channel` 0 is
    the whole control, `channel` n its channel n - 1.

    The owner sets `channel` and the device id. Message thread only. */
class CommsInputDevice : public juce::Timer,
                         public CommsTargeteable
{
public:
    static constexpr int pollIntervalMs = 200;

    explicit CommsInputDevice (HidDevices& hidDevices, CaptureEndpointAccess access = {});
    ~CommsInputDevice() override;

    /** 0 the whole control; n its channel n - 1. */
    Property<juce::uint8> channel { 0 };
    Property<float> levelDb { 0.0f };
    Property<float> minLevelDb { 0.0f };
    Property<float> maxLevelDb { 0.0f };
    Property<float> levelStepDb { 1.0f };
    /** True while the card has a volume control usable for `channel`. */
    Property<bool> volumeAvailable { false };

    /** Whether the device is open: its HID record is present. */
    bool isOpen() const;

    void timerCallback() override;

private:
    class Impl;

    void onDeviceIdChanged (int id);
    void tryOpen();
    void writeLevel (float level);

    std::unique_ptr<Impl> impl;
    sigslot::scoped_connection levelConnection;
    sigslot::scoped_connection deviceIdConnection;

    JUCE_DECLARE_NON_COPYABLE (CommsInputDevice)
};
