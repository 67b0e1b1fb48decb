#pragma once

#include "videoconsole/ui/kit/VLZephanWindow.h"

#include <memory>

class ApplicationSettings;
class DeviceSelection;
class VLZephanSceneBuilderComponent;

/** The scene builder's window: its content follows the window's deviceUID, which closing
    sets to no console. Built once by the settings page and kept off the desktop until opened. */
class VLZephanSceneBuilderWindow : public VLZephanWindow
{
public:
    static constexpr int windowWidth = 1323, windowHeight = 720;

    VLZephanSceneBuilderWindow (const VideoConsoleHandle&, DeviceSelection&, ApplicationSettings&, Property<bool>& windowOpen, Property<juce::String>& busyText);
    ~VLZephanSceneBuilderWindow() override;

    VLZephanSceneBuilderComponent& getContent() noexcept { return *content; }

private:
    std::unique_ptr<VLZephanSceneBuilderComponent> content;
};
