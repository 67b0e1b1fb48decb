#pragma once

#include <functional>
#include <memory>

namespace juce
{
    class AudioIODeviceType;
}

/** Makes a fresh audio device type to scan (tests give simulated ones); where one is taken, an
    empty factory stands for ALSA's. */
using AudioDeviceTypeFactory = std::function<std::unique_ptr<juce::AudioIODeviceType>()>;

/** JUCE's ALSA device type: the outputs as ALSA names them. */
std::unique_ptr<juce::AudioIODeviceType> createAlsaDeviceType();
