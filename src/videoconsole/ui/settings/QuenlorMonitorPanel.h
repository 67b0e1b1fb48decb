#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ToggleWithHold;

/** The monitor output's fixed line level, one toggle that follows the console. Follows the
    selected console from its first change on. */
class QuenlorOutputsPanel::MonitorPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** Both outlive the page. */
    MonitorPanel (const VideoConsoleHandle&);
    ~MonitorPanel() override;

    ToggleWithHold& getToggle() noexcept { return *toggle; }

    void resized() override;

private:
    void deviceChanged (DeviceUID uid);
    void buttonClicked (juce::Button*) override;

    VideoConsoleHandle console;
    Property<DeviceUID>& deviceUID;
    std::unique_ptr<ToggleWithHold> toggle;
    juce::Label label;
    juce::TextEditor explanation;
    sigslot::scoped_connection levelConnection, deviceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorPanel)
};
