#include "devices/endpoints/CommsInputDevice.h"

#include "transport/hid/HidDevices.h"

#include <optional>

//==============================================================================
/** The device's HID record and, once found, its card's capture control. */
class CommsInputDevice::Impl
{
public:
    Impl (HidDevices& h, CaptureEndpointAccess a) : hid (h),
                                                    access (std::move (a)) {}

    struct Opened
    {
        bool hardwareVolume = false;
        CaptureVolumeRange range;
    };

    bool hasDeviceInfo() const noexcept { return deviceInfo.has_value(); }
    bool isOpen() const noexcept { return hasDeviceInfo(); }
    /** Open with its card found: nothing more to look for until the device id changes. */
    bool isSettled() const noexcept { return isOpen() && mixer != nullptr; }

    /** Refreshes the HID record and looks for the card. Empty when the device cannot be used
        for its level (no record, no card, no usable volume for the channel, no range). */
    std::optional<Opened> open (int deviceId, int channel)
    {
        deviceInfo = hid.getDeviceInfo (deviceId);

        if (! deviceInfo.has_value())
            return {};

        if (mixer == nullptr)
        {
            const auto card = UsbSoundCards (access.sysfsRoot).findCard (deviceInfo->vendorId, deviceInfo->productId, deviceInfo->serialNumber);

            if (! card.has_value() || access.openMixer == nullptr)
                return {};

            mixer = access.openMixer (*card);

            if (mixer == nullptr)
                return {};
        }

        const auto channels = mixer->getChannelCount();
        const bool fits = channels >= 2 ? channel <= channels : (channels == 1 && channel == 0);

        if (! mixer->hasHardwareVolume() || ! fits)
            return {};

        const auto range = mixer->getRange (controlChannel (channel));

        if (! range.has_value())
            return {};

        return Opened { true, *range };
    }

    void close()
    {
        deviceInfo.reset();
        mixer.reset();
    }

    std::optional<float> getLevel (int channel)
    {
        return mixer != nullptr ? mixer->getLevel (controlChannel (channel)) : std::nullopt;
    }

    void setLevel (int channel, float level)
    {
        if (mixer != nullptr)
            mixer->setLevel (controlChannel (channel), level);
    }

private:
    static int controlChannel (int channel) noexcept { return channel == 0 ? CaptureMixer::master : channel - 1; }

    HidDevices& hid;
    CaptureEndpointAccess access;
    std::optional<HidDeviceInfo> deviceInfo;
    std::unique_ptr<CaptureMixer> mixer;
};

//==============================================================================
CommsInputDevice::CommsInputDevice (HidDevices& h, CaptureEndpointAccess access)
    : CommsTargeteable (&h),
      impl (std::make_unique<Impl> (h, std::move (access)))
{
    deviceIdConnection = deviceId.changed.connect ([this] (int id) { onDeviceIdChanged (id); });
}

CommsInputDevice::~CommsInputDevice()
{
    stopTimer();
    deviceIdConnection.disconnect();
    levelConnection.disconnect();
}

bool CommsInputDevice::isOpen() const
{
    return impl->isOpen();
}

void CommsInputDevice::onDeviceIdChanged (int id)
{
    impl->close();
    volumeAvailable.set (false);
    minLevelDb.set (0.0f);
    maxLevelDb.set (0.0f);

    levelConnection.disconnect();

    if (id == -1)
    {
        stopTimer();
        return;
    }

    levelConnection = levelDb.changed.connect ([this] (float level) { writeLevel (level); });
    startTimer (pollIntervalMs);
    timerCallback();
}

void CommsInputDevice::timerCallback()
{
    const auto id = deviceId.get();

    if (id == -1 || ! impl->isSettled())
        tryOpen();

    if (id == -1 || ! impl->isOpen() || ! volumeAvailable.get() || ! impl->hasDeviceInfo())
        return;

    const auto level = impl->getLevel (channel.get());

    if (! level.has_value() || *level == levelDb.get())
        return;

    // What was just read from the card is not written back to it: the whole control reads as
    // its first channel, and writing that to all of them would flatten a balance set elsewhere.
    levelConnection.block();
    levelDb.set (*level);
    levelConnection.unblock();
}

void CommsInputDevice::tryOpen()
{
    if (impl->isSettled())
        return;

    if (const auto opened = impl->open (deviceId.get(), channel.get()))
    {
        minLevelDb.set (opened->range.minimumDb);
        maxLevelDb.set (opened->range.maximumDb);
        levelStepDb.set (opened->range.stepDb);
        volumeAvailable.set (true);
        return;
    }

    minLevelDb.set (0.0f);
    maxLevelDb.set (0.0f);
    levelStepDb.set (0.0f);
    volumeAvailable.set (false);
}

void CommsInputDevice::writeLevel (float level)
{
    if (deviceId.get() != -1 && impl->isOpen())
        impl->setLevel (channel.get(), level);
}
