#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BasicVLButton;

/** The confirmation shown before the streamer's channel leaves advanced processing: "Clear"
    announces the reset, closes the confirmation and turns advanced processing off; "Cancel"
    closes it and keeps advanced processing on. Message thread only. */
class LeaveAdvancedPKOverlay : public juce::Component
{
public:
    LeaveAdvancedPKOverlay (sigslot::signal_st<>& resetSignal, Property<bool>& leaveAdvancedRequested, Property<bool>& advancedEnabled);
    ~LeaveAdvancedPKOverlay() override;

    BasicVLButton& getClearButton() noexcept { return *clearButton; }
    BasicVLButton& getCancelButton() noexcept { return *cancelButton; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<BasicVLButton> clearButton, cancelButton;
    juce::Rectangle<int> iconArea, textArea;

    JUCE_DECLARE_NON_COPYABLE (LeaveAdvancedPKOverlay)
};
