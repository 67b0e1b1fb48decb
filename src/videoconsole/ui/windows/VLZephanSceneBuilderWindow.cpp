#include "videoconsole/ui/windows/VLZephanSceneBuilderWindow.h"

#include "videoconsole/ui/windows/VLZephanSceneBuilderComponent.h"

VLZephanSceneBuilderWindow::VLZephanSceneBuilderWindow (const VideoConsoleHandle& s, DeviceSelection& selection, ApplicationSettings& settings, Property<bool>& windowOpen,
                                                        Property<juce::String>& busyText)
    : VLZephanWindow (s, windowWidth, windowHeight),
      content (std::make_unique<VLZephanSceneBuilderComponent> (getConsole(), selection, settings, windowOpen, busyText))
{
    setFittedContent (*content);
}

VLZephanSceneBuilderWindow::~VLZephanSceneBuilderWindow()
{
    // The content unbinds from its console before it goes.
    if (deviceUID.get() != noDeviceUID)
        deviceUID.set (noDeviceUID);

    clearContentComponent();
    content.reset();
}
