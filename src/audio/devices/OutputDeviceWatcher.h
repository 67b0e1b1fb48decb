#pragma once

#include "model/Property_Base.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>
#include <vector>

/** Follows the computer's audio outputs as the engine can open them: the output devices of
    JUCE's ALSA device type, and that type's default output.

    ALSA tells nobody when a device comes or goes, so the list is read again every two
    seconds on the message thread (each time from a fresh device type: a JUCE device type
    scans only once). Outputs whose name contains one of the excluded names (the sibling
    applications' virtual devices) are never offered.

    Construct, use and destroy on the message thread. */
class OutputDeviceWatcher : private juce::Timer
{
public:
    /** Makes a device type whose output devices are listed (a fresh one for every scan). */
    using DeviceTypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType>()>;

    static constexpr int rescanIntervalMs = 2000;

    /** Scans once at once, then every two seconds. */
    explicit OutputDeviceWatcher (std::vector<juce::String> excludedNames,
                                  DeviceTypeFactory deviceTypes = createAlsaDeviceType);
    ~OutputDeviceWatcher() override;

    /** The name of the default output; keeps its last value while the default is missing,
        unnamed or excluded. Empty until a default has been seen. */
    Property<juce::String> defaultOutputName;

    /** A scan found a different list of outputs. */
    sigslot::signal_st<> devicesChanged;

    /** Reads the outputs again now and updates the default name. */
    void scanOutputDevices();

    /** The outputs of the last scan that are not excluded, in the device type's order. */
    juce::StringArray getOutputDeviceNames() const;

    /** JUCE's ALSA device type, the one the engine's device manager opens devices with. */
    static std::unique_ptr<juce::AudioIODeviceType> createAlsaDeviceType();

private:
    void timerCallback() override;
    bool isExcluded (const juce::String& name) const;

    const std::vector<juce::String> excludedNames;
    const DeviceTypeFactory deviceTypes;

    // Kept until the next scan: JUCE's ALSA type resets ALSA's error handler when it is
    // destroyed, so the old one goes before the new one is made.
    std::unique_ptr<juce::AudioIODeviceType> lastType;
    juce::StringArray lastNames;
    bool scannedOnce = false;

    JUCE_DECLARE_NON_COPYABLE (OutputDeviceWatcher)
};
