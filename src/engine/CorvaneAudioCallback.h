#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class FilePlayer;
struct AudioDeviceState;

/** The output callback: lets the player add its block to every device block. */
class CorvaneAudioCallback : public juce::AudioIODeviceCallback
{
public:
    CorvaneAudioCallback (AudioDeviceState& state, FilePlayer& player);

    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData, int numInputChannels,
                                           float* const* outputChannelData, int numOutputChannels, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}

private:
    AudioDeviceState& state;
    FilePlayer& player;
};
