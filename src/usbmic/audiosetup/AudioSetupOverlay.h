#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AudioSetupComponent;
class MicrophoneHandle;

/** The USB microphones' audio setup: while `shown` is true it dims the whole main window and
    shows the 780 x 422 audio setup panel in its middle. The panel works on the engine's
    audio-setup device. Message thread only. */
class AudioSetupOverlay : public juce::Component
{
public:
    AudioSetupOverlay (MicrophoneHandle, Property<DeviceUID>& selectedDevice);
    ~AudioSetupOverlay() override;

    /** Whether the overlay is open; the microphone pages set it, the panel's close button
        and the shell clear it. */
    Property<bool> shown { false };

    AudioSetupComponent& getContent() noexcept { return *content; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<AudioSetupComponent> content;
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioSetupOverlay)
};
