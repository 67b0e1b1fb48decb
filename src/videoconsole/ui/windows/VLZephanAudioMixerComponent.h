#pragma once

#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MixerPanel;
class RecStreamViewPanel;
class VLZProgressOverlay;
class VLZephanDialogues;

/** The audio mixer window's content: a header with the loaded show's name and the record and
    stream controls, the mixer below, and the settings page's busy message over everything while
    it has one, while a slot holds the window's console. It is bound once to the window's
    current console. Message thread only. */
class VLZephanAudioMixerComponent : public juce::Component
{
public:
    VLZephanAudioMixerComponent (const VideoConsoleHandle&, Property<juce::String>& busyText);
    ~VLZephanAudioMixerComponent() override;

    std::unique_ptr<VLZephanDialogues> dialogues;
    juce::Label titleLabel;
    std::unique_ptr<RecStreamViewPanel> recStreamView;
    std::unique_ptr<MixerPanel> mixerPanel;
    std::unique_ptr<VLZProgressOverlay> progressOverlay;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void followBusyText();
    void busyTextChanged (const juce::String& text);
    void showNameChanged (const juce::String& name);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    Property<juce::String>& busyText;
    sigslot::scoped_connection movedConnection, busyTextConnection, showNameConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanAudioMixerComponent)
};
