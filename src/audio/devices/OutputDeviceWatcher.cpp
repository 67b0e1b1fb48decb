#include "audio/devices/OutputDeviceWatcher.h"

OutputDeviceWatcher::OutputDeviceWatcher (std::vector<juce::String> excluded, DeviceTypeFactory factory)
    : excludedNames (std::move (excluded)), deviceTypes (std::move (factory))
{
    scanOutputDevices();
    startTimer (rescanIntervalMs);
}

OutputDeviceWatcher::~OutputDeviceWatcher()
{
    stopTimer();
}

std::unique_ptr<juce::AudioIODeviceType> OutputDeviceWatcher::createAlsaDeviceType()
{
    return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
}

void OutputDeviceWatcher::timerCallback()
{
    scanOutputDevices();
}

bool OutputDeviceWatcher::isExcluded (const juce::String& name) const
{
    for (const auto& excluded : excludedNames)
        if (excluded.isNotEmpty() && name.contains (excluded))
            return true;

    return false;
}

void OutputDeviceWatcher::scanOutputDevices()
{
    lastType.reset();

    if (deviceTypes)
        lastType = deviceTypes();

    juce::StringArray names;
    juce::String defaultName;

    if (lastType != nullptr)
    {
        lastType->scanForDevices();
        names = lastType->getDeviceNames (false);
        defaultName = names[lastType->getDefaultDeviceIndex (false)];
    }

    const bool listChanged = scannedOnce && names != lastNames;
    lastNames = names;
    scannedOnce = true;

    if (defaultName.isNotEmpty() && ! isExcluded (defaultName))
        defaultOutputName.set (defaultName);

    if (listChanged)
        devicesChanged();
}

juce::StringArray OutputDeviceWatcher::getOutputDeviceNames() const
{
    juce::StringArray names;

    for (const auto& name : lastNames)
        if (name.isNotEmpty() && ! isExcluded (name))
            names.add (name);

    return names;
}
