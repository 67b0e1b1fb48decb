#pragma once

#include "audio/devices/AudioDeviceTypeFactory.h"

#include <juce_audio_devices/juce_audio_devices.h>

/** A device type whose list can be read again. JUCE's types scan once for their whole life
    (ALSA's, among others, tells nobody when a device comes or goes), so this one holds a type
    made by a factory and, on rescan, replaces it by a fresh one. Everything else is passed to
    the current type.

    Rescan only while no device made through it is open: the type that made a device goes
    with the rescan. Message thread. */
class RescanningDeviceType : public juce::AudioIODeviceType
{
public:
    using Factory = AudioDeviceTypeFactory;

    /** An empty factory makes ALSA's types. */
    explicit RescanningDeviceType (Factory factory = {});
    ~RescanningDeviceType() override;

    /** Replaces the type by a fresh one, scans it and tells the type's listeners. */
    void rescan();

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override;
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    RescanningDeviceType (Factory factory, std::unique_ptr<juce::AudioIODeviceType> first);

    const Factory factory;
    std::unique_ptr<juce::AudioIODeviceType> current;
    bool scanned = false;

    JUCE_DECLARE_NON_COPYABLE (RescanningDeviceType)
};
