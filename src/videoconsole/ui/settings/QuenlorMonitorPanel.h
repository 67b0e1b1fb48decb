#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;
class ToggleWithHold;

/** The monitor output's fixed line level, one toggle bound to the window's current console. */
class QuenlorOutputsPanel::MonitorPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** Both outlive the page. */
    MonitorPanel (const VideoConsoleHandle&);
    ~MonitorPanel() override;

    ToggleWithHold& getToggle() noexcept { return *toggle; }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<ToggleWithHold> toggle;
    juce::Label label;
    juce::TextEditor explanation;
    sigslot::scoped_connection levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorPanel)
};
