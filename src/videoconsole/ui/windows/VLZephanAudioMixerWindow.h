#pragma once

#include "videoconsole/ui/kit/VLZephanWindow.h"

#include <memory>

class VLZephanAudioMixerComponent;

/** The video console's audio mixer window: its content follows the window's deviceUID, which
    closing sets to no console. Built once by the settings page and kept off the desktop until
    opened. */
class VLZephanAudioMixerWindow : public VLZephanWindow
{
public:
    static constexpr int windowWidth = 1197, windowHeight = 644;

    /** The busy text belongs to the settings page and outlives the window. */
    VLZephanAudioMixerWindow (const VideoConsoleHandle&, Property<juce::String>& busyText);
    ~VLZephanAudioMixerWindow() override;

    VLZephanAudioMixerComponent& getContent() noexcept { return *content; }

private:
    std::unique_ptr<VLZephanAudioMixerComponent> content;
};
