#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/ParameterSlider.h"
#include "videoconsole/ui/kit/TextToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace QuenlorTypes
{
    struct NDISourceInfo;
}

/** The scene builder's camera section: exposure (automatic, or iris, gain and shutter speed)
    and white balance (mode, red and blue levels, one-shot trigger) of the selected network
    camera. It edits the camera record it is given, which its owner keeps in step with the
    console, and is bound to it only while `active` is true: closed, it shows nothing and
    follows nothing, and opening it shows the record's current values. Message thread. */
class CameraPanel : public juce::Component,
                    private juce::Button::Listener,
                    private juce::ComboBox::Listener
{
public:
    /** The record must outlive the panel. */
    explicit CameraPanel (QuenlorTypes::NDISourceInfo& camera);
    ~CameraPanel() override;

    /** Set by the owner while the section is open. */
    Property<bool> active { false };
    /** The height the visible rows need. */
    Property<int> preferredHeight { 0 };

    void resized() override;

    juce::Label exposureLabel;
    FillComponent exposureDivider { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f };
    TextToggle autoExposure { TextToggle::labelledSwitch };
    ParameterSlider iris { juce::translate ("IRIS"), 0.0f, 1.0f, 100, false };
    ParameterSlider gain { juce::translate ("GAIN"), 0.0f, 1.0f, 100, false };
    ParameterSlider shutterSpeed { juce::translate ("SHUTTER SPEED"), 0.0f, 1.0f, 100, false };
    juce::Label whiteBalanceLabel;
    FillComponent whiteBalanceDivider { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 0.0f };
    juce::Label modeLabel;
    juce::ComboBox modeBox;
    ParameterSlider red { juce::translate ("RED"), 0.0f, 1.0f, 100, false };
    ParameterSlider blue { juce::translate ("BLUE"), 0.0f, 1.0f, 100, false };
    juce::TextButton oneShot;

private:
    void activeChanged (bool isActive);
    void whiteBalanceModeChanged (int mode);
    void autoExposureChanged (bool automatic);
    void updateHeight();

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    QuenlorTypes::NDISourceInfo& camera;
    sigslot::scoped_connection activeConnection;
    std::vector<sigslot::scoped_connection> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CameraPanel)
};
