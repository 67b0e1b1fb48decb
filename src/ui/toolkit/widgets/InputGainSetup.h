#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A gain in decibels under a "Level" caption, between a minus and a plus button. The
    buttons only ask: the owner connects to the two requests, changes its model, and the
    model's new gain comes back through `gain` before the request returns.

    Screen readers hear the gain a press of the buttons set, never a gain the device reports
    (a console synchronising sets every gain it has). Message thread only. */
class InputGainSetup : public juce::Component
{
public:
    InputGainSetup();
    ~InputGainSetup() override;

    /** When true the number shown is the gain plus 22. */
    Property<bool> addDisplayOffset { false };

    /** The gain in whole decibels. */
    Property<int> gain { 0 };

    sigslot::signal_st<> decreaseRequested;
    sigslot::signal_st<> increaseRequested;

    const juce::Label& getCaption() const noexcept { return label; }
    const juce::AttributedString& getValueText() const noexcept { return valueText; }
    juce::Rectangle<float> getValueArea() const noexcept { return valueArea; }
    PlusMinusButton& getDecreaseButton() noexcept { return *decreaseButton; }
    PlusMinusButton& getIncreaseButton() noexcept { return *increaseButton; }

    /** The last announcement made for screen readers (empty before the first): the gain set
        by the last press that changed it. */
    const juce::String& getLastAnnouncement() const noexcept { return lastAnnouncement; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void refreshDisplay (int gainValue);
    /** Emits the request; a gain the owner sets meanwhile is the user's change. */
    void request (sigslot::signal_st<>& requested);

    juce::Label label;
    juce::AttributedString valueText;
    juce::Rectangle<float> valueArea;
    std::unique_ptr<PlusMinusButton> decreaseButton;
    std::unique_ptr<PlusMinusButton> increaseButton;
    float valuePointHeight = 40.0f;
    juce::String lastAnnouncement;
    bool userRequestRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputGainSetup)
};
