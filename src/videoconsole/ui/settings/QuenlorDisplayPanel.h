#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuenlorInfo;

/** The console's brightness (its display and its buttons together) on one "Level" slider.
    While a console is followed the page writes the slider's value to the console every
    100 ms when it differs; the console's reports move the slider and send nothing back.
    Message thread. */
class QuenlorDisplayPanel : public juce::Component,
                            private juce::Timer
{
public:
    QuenlorDisplayPanel (const VideoConsoleHandle&);
    ~QuenlorDisplayPanel() override;

    juce::Slider& getSlider() noexcept { return slider; }
    bool isFollowingConsole() const { return isTimerRunning(); }

    void timerCallback() override;
    void resized() override;

private:
    void deviceChanged (DeviceUID uid);
    void brightnessChanged (float value);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;

    std::unique_ptr<juce::Drawable> brightnessIcon, smallSun, largeSun;
    juce::Label label;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };

    sigslot::scoped_connection identityConnection, brightnessConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorDisplayPanel)
};
