#include "audio/devices/OutputDeviceWatcher.h"

OutputDeviceWatcher::OutputDeviceWatcher (std::vector<juce::String> excluded, RescanningDeviceType::Factory deviceTypes)
    : excludedNames (std::move (excluded)), outputs (std::move (deviceTypes))
{
    scanOutputDevices();
    startTimer (rescanIntervalMs);
}

OutputDeviceWatcher::~OutputDeviceWatcher()
{
    stopTimer();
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
    outputs.rescan();
    const auto names = outputs.getDeviceNames (false);
    const auto defaultName = names[outputs.getDefaultDeviceIndex (false)];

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
