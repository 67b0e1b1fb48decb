#include "usbmic/audiosetup/AudioSetupOverlay.h"

#include "ui/toolkit/theme/ColourTheme.h"
#include "usbmic/audiosetup/AudioSetupComponent.h"

AudioSetupOverlay::AudioSetupOverlay (MicrophoneHandle records, Property<DeviceUID>& selectedDevice)
    : content (std::make_unique<AudioSetupComponent> (records, shown, selectedDevice))
{
    addAndMakeVisible (*content);
    setVisible (false);
    shownConnection = shown.changed.connect ([this] (bool b) { setVisible (b); });
}

AudioSetupOverlay::~AudioSetupOverlay()
{
    shownConnection.disconnect();
    // The panel lets go of the microphone before it goes.
    shown.set (false);
}

void AudioSetupOverlay::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x99));
}

void AudioSetupOverlay::resized()
{
    content->setBounds ((getWidth() - AudioSetupComponent::panelWidth) / 2, (getHeight() - AudioSetupComponent::panelHeight) / 2,
                        AudioSetupComponent::panelWidth, AudioSetupComponent::panelHeight);
}
