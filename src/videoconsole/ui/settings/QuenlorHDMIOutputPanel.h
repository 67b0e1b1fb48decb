#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LookAndFeelWithGradients;
class QuenlorInfo;

/** Whether the HDMI outputs carry the live mix. On screen, and following the window's current
    console, only while `shown`: shown again it reads the console afresh. */
class QuenlorOutputsPanel::HDMIOutputPanel : public juce::Component, private juce::Button::Listener
{
public:
    /** Both outlive the page. */
    HDMIOutputPanel (const VideoConsoleHandle&);
    ~HDMIOutputPanel() override;

    /** Set by the container only. */
    Property<bool> shown { false };

    juce::TextButton& getOffButton() noexcept { return offButton; }
    juce::TextButton& getLiveMixButton() noexcept { return liveMixButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void shownChanged (bool s);
    void buttonClicked (juce::Button*) override;

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label title;
    juce::TextButton offButton, liveMixButton;
    std::unique_ptr<LookAndFeelWithGradients> buttonLookAndFeel;
    sigslot::scoped_connection enabledConnection, shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HDMIOutputPanel)
};
