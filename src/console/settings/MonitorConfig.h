#pragma once

#include "model/SystemAndOutputProperties.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The monitor page of the device configuration: three on/off switches of the console's
    outputs, each a round button over its caption and explanation (auto-mute the monitor, auto-
    mute Bluetooth, fixed monitor level). A press flips the console's value as the page holds
    it now; the buttons follow the console. Message thread only. */
class MonitorConfig : public juce::Component,
                      private SyncPropertyBase<bool>::Listener
{
public:
    static constexpr int numRows = 3;

    explicit MonitorConfig (DeviceStateProperties& deviceState);
    ~MonitorConfig() override;

    DeviceConfigButton& getButton (int row) { return buttons[(size_t) row]; }
    juce::Label& getCaption (int row) { return captions[(size_t) row]; }
    juce::Rectangle<int> getExplanationArea (int row) const { return explanationAreas[(size_t) row]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SyncProperty<bool>& propertyOf (int row) const noexcept;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void showRow (int row);

    DeviceStateProperties& deviceState;
    std::array<DeviceConfigButton, numRows> buttons;
    std::array<juce::Label, numRows> captions;
    std::array<juce::String, numRows> explanations;
    std::array<juce::Rectangle<int>, numRows> explanationAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonitorConfig)
};
