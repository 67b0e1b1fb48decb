#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** A caption over a horizontal slider with its position as a percentage at the right. The
    inverted form shows a parameter that the slider runs against: `value` is the negated slider
    value. `value` is the widget's state and output. Message thread. */
class ParameterSlider : public juce::Component,
                        public juce::Slider::Listener
{
public:
    ParameterSlider (juce::String caption, float minimum, float maximum, juce::uint64 numberOfSteps, bool inverted);
    ~ParameterSlider() override;

    Property<float> value { 0.0f };

    juce::Label& getCaption() noexcept { return caption; }
    juce::Slider& getSlider() noexcept { return slider; }
    juce::Label& getReadout() noexcept { return readout; }

    void resized() override;
    void sliderValueChanged (juce::Slider*) override;

private:
    void onValueChanged (float);

    const float minimum, maximum;
    const bool inverted;
    juce::Label caption;
    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::Label readout;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSlider)
};
