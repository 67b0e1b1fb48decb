#include "audio/devices/RescanningDeviceType.h"

std::unique_ptr<juce::AudioIODeviceType> createAlsaDeviceType()
{
    return std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
}

namespace
{
    RescanningDeviceType::Factory alsaWhenEmpty (RescanningDeviceType::Factory f)
    {
        return f != nullptr ? f : RescanningDeviceType::Factory (createAlsaDeviceType);
    }
}

RescanningDeviceType::RescanningDeviceType (Factory f) : RescanningDeviceType (alsaWhenEmpty (f), alsaWhenEmpty (f)())
{
}

RescanningDeviceType::RescanningDeviceType (Factory f, std::unique_ptr<juce::AudioIODeviceType> first)
    : juce::AudioIODeviceType (first != nullptr ? first->getTypeName() : juce::String ("None")),
      factory (std::move (f)),
      current (std::move (first))
{
}

RescanningDeviceType::~RescanningDeviceType() = default;

void RescanningDeviceType::scanForDevices()
{
    if (! scanned)
        rescan();
}

void RescanningDeviceType::rescan()
{
    // The old type goes first: JUCE's ALSA type resets ALSA's global error handler when it
    // is destroyed, which must not undo the new type's.
    current.reset();

    if (factory != nullptr)
        current = factory();

    if (current != nullptr)
        current->scanForDevices();

    scanned = true;
    callDeviceChangeListeners();
}

juce::StringArray RescanningDeviceType::getDeviceNames (bool wantInputNames) const
{
    return current != nullptr ? current->getDeviceNames (wantInputNames) : juce::StringArray();
}

int RescanningDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    return current != nullptr ? current->getDefaultDeviceIndex (forInput) : -1;
}

int RescanningDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return current != nullptr ? current->getIndexOfDevice (device, asInput) : -1;
}

bool RescanningDeviceType::hasSeparateInputsAndOutputs() const
{
    return current == nullptr || current->hasSeparateInputsAndOutputs();
}

juce::AudioIODevice* RescanningDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    return current != nullptr ? current->createDevice (outputDeviceName, inputDeviceName) : nullptr;
}
