#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One of the pair "Momentary" / "Latching" with which a pad page chooses whether the pad acts
    only while held or toggles on each press. The page owns two, marks the one matching the
    pad's trigger mode as selected and handles their clicks; the button only draws itself and
    its caption. Message thread only. */
class TriggerModeButton : public juce::Button
{
public:
    /** 0 is "Momentary", 1 "Latching"; any other mode has no caption. */
    explicit TriggerModeButton (int mode);

    void setSelected (bool);
    bool isSelected() const noexcept { return selected; }
    const juce::Label& getCaption() const noexcept { return caption; }

    /** The colour the gradient ends in: the start colour's channels taken 5/7 of the way to
        black when selected, to white when not. */
    static juce::Colour gradientEnd (juce::Colour start, bool selected) noexcept;

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    /** A button of the same look with a caption of its own; without the caption font the
        label keeps its default one. */
    TriggerModeButton (const juce::String& captionText, bool useCaptionFont);

private:
    juce::Label caption;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerModeButton)
};
