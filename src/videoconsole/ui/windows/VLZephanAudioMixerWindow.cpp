#include "videoconsole/ui/windows/VLZephanAudioMixerWindow.h"

#include "videoconsole/ui/windows/VLZephanAudioMixerComponent.h"

VLZephanAudioMixerWindow::VLZephanAudioMixerWindow (const VideoConsoleHandle& s, Property<juce::String>& busyText)
    : VLZephanWindow (s, windowWidth, windowHeight),
      content (std::make_unique<VLZephanAudioMixerComponent> (getConsole(), busyText))
{
    setFittedContent (*content);
}

VLZephanAudioMixerWindow::~VLZephanAudioMixerWindow()
{
    // Every part of the content lets go of its console (the metered mix goes back to none)
    // before it goes.
    if (deviceUID.get() != noDeviceUID)
        deviceUID.set (noDeviceUID);

    clearContentComponent();
    content.reset();
}
