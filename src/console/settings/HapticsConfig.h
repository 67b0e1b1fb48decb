#pragma once

#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class SyncTree;

/** The haptics page of the device configuration: no haptic feedback, feedback while a
    control is held, or always; each option a hand over a selector with its caption. The page
    owns the console's setting and follows it whoever changes it. Message thread only. */
class HapticsConfig : public juce::Component,
                      private SyncPropertyBase<HapticMode>::Listener
{
public:
    explicit HapticsConfig (SyncTree& syncTree);
    ~HapticsConfig() override;

    SyncProperty<HapticMode>& getHaptics() noexcept { return haptics; }
    DeviceConfigButton& getSelector (size_t option) noexcept { return selectors[option]; }
    juce::Colour getCaptionColour (size_t option) const noexcept { return captionColours[option]; }
    juce::Rectangle<int> getCaptionArea (size_t option) const noexcept { return captionAreas[option]; }
    juce::Rectangle<int> getHandArea (size_t option) const noexcept { return handAreas[option]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncPropertyChanged (SyncPropertyBase<HapticMode>*) override;
    void showMode (bool announce);

    SyncProperty<HapticMode> haptics;
    std::array<DeviceConfigButton, 3> selectors;
    std::unique_ptr<juce::Drawable> hand, ripple, clock;
    std::array<juce::String, 3> captions;
    std::array<juce::Colour, 3> captionColours;
    std::array<juce::Rectangle<int>, 3> handAreas, captionAreas;
    std::array<juce::Rectangle<int>, 2> rippleAreas;
    juce::Rectangle<int> clockArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HapticsConfig)
};
