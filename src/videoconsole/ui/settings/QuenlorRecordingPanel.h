#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class LookAndFeelWithGradients;
class QuenlorInfo;

/** ISO recording (every input and the program recorded as separate tracks) and the program
    recording's quality. Both are locked while the console records; ISO cannot be switched on
    above 30 fps unless the update mode lifts that limit. Bound to the window's current
    console. */
class QuenlorVideoPanel::RecordingPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** Both outlive the page. */
    RecordingPanel (const VideoConsoleHandle&);
    ~RecordingPanel() override;

    juce::ToggleButton& getIsoSwitch() noexcept { return isoSwitch; }
    juce::Label& getIsoLabel() noexcept { return isoLabel; }
    juce::TextButton& getNormalButton() noexcept { return normal; }
    juce::TextButton& getHighButton() noexcept { return high; }
    /** What the page says about the quality the console reported last. */
    juce::String getQualityDescription() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void recordingChanged (bool recording);
    void qualityChanged (int quality);
    void buttonClicked (juce::Button*) override;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label title, isoLabel;
    juce::ToggleButton isoSwitch;
    juce::Label qualityLabel;
    juce::TextButton normal, high;
    std::unique_ptr<LookAndFeelWithGradients> buttonLookAndFeel;
    /** The last quality the console reported: chooses the description. */
    int shownQuality = 0;
    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingPanel)
};
