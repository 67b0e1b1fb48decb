#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;
class ToggleWithHold;

/** How the console switches sources: "Instant" (a tap goes to the program at once) or
    "Studio" (prepared in a preview first). The toggles only follow the mode of the window's
    current console. */
class QuenlorVideoPanel::SwitchingPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** Both outlive the page. */
    SwitchingPanel (const VideoConsoleHandle&);
    ~SwitchingPanel() override;

    ToggleWithHold& getInstantToggle() noexcept { return *instant; }
    ToggleWithHold& getStudioToggle() noexcept { return *studio; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void switchingModeChanged (QuenlorTypes::SwitchingModeType m);
    void buttonClicked (juce::Button*) override;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label title;
    std::unique_ptr<ToggleWithHold> instant;
    juce::Label instantLabel;
    std::unique_ptr<juce::Drawable> instantIcon;
    std::unique_ptr<ToggleWithHold> studio;
    juce::Label studioLabel;
    std::unique_ptr<juce::Drawable> studioIcon;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchingPanel)
};
