#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>

/** A capture volume control's range in dB. */
struct CaptureVolumeRange
{
    float minimumDb = 0.0f;
    float maximumDb = 0.0f;
    float stepDb = 0.0f;
};

/** The capture volume control of one sound card, in dB. Channel numbers count the control's
    own channels from 0; `master` addresses all of them at once (reading it reads the first). */
class CaptureMixer
{
public:
    static constexpr int master = -1;

    virtual ~CaptureMixer() = default;

    /** Whether the control's level can be read and set in dB. */
    virtual bool hasHardwareVolume() = 0;
    /** 1 for a mono control; 0 when it has no capture channel at all. */
    virtual int getChannelCount() = 0;

    virtual std::optional<CaptureVolumeRange> getRange (int channel) = 0;
    virtual std::optional<float> getLevel (int channel) = 0;
    virtual bool setLevel (int channel, float levelDb) = 0;
};

/** Opens the capture control of sound card n, or gives null when it has none. */
using CaptureMixerOpener = std::function<std::unique_ptr<CaptureMixer> (int cardNumber)>;

/** The system's: ALSA's simple mixer on "hw:n", the card's first control with a capture
    volume. */
std::unique_ptr<CaptureMixer> openAlsaCaptureMixer (int cardNumber);

/** Finds the USB sound card of a USB device through sysfs: the card whose USB device has the
    given vendor id, product id and serial number (an empty serial matches a device without
    one). The root is /sys on a real system; tests point it at a tree of their own.

    Layout used (as the kernel lays it out):
      <root>/class/sound/card<n>/device   -> the card's USB interface
      <interface>/..                      the USB device: idVendor, idProduct (hex), serial */
class UsbSoundCards
{
public:
    explicit UsbSoundCards (juce::File sysfsRoot = juce::File ("/sys"));

    /** The lowest matching card number. */
    std::optional<int> findCard (juce::uint16 vendorId, juce::uint16 productId, const juce::String& serialNumber) const;

private:
    juce::File root;
};

/** What a capture endpoint reaches the system through; replaced by tests. */
struct CaptureEndpointAccess
{
    juce::File sysfsRoot { "/sys" };
    CaptureMixerOpener openMixer { openAlsaCaptureMixer };
};
