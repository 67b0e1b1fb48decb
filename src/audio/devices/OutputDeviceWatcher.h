#pragma once

#include "audio/devices/RescanningDeviceType.h"
#include "core/Property_Base.h"

#include <vector>

/** Follows the computer's audio outputs as the engine can open them: the output devices of
    JUCE's ALSA device type, and that type's default output.

    ALSA tells nobody when a device comes or goes, so the list is read again every two
    seconds on the message thread (each time from a fresh device type, as a JUCE device type
    scans only once). Outputs whose name contains one of the excluded names (the sibling
    applications' virtual devices) are never offered.

    Construct, use and destroy on the message thread. */
class OutputDeviceWatcher : private juce::Timer
{
public:
    static constexpr int rescanIntervalMs = 2000;

    /** Scans once at once, then every two seconds. */
    explicit OutputDeviceWatcher (std::vector<juce::String> excludedNames,
                                  RescanningDeviceType::Factory deviceTypes = {});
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

private:
    void timerCallback() override;
    bool isExcluded (const juce::String& name) const;

    const std::vector<juce::String> excludedNames;
    RescanningDeviceType outputs;
    juce::StringArray lastNames;
    bool scannedOnce = false;

    JUCE_DECLARE_NON_COPYABLE (OutputDeviceWatcher)
};
