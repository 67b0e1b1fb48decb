#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A square stepper for a small whole-number setting of a wireless device (a microphone gain
    in dB, a volume step): the number in large type, a short title under it, and a minus and
    a plus glyph in the bottom corners. A press on the left half steps down, on the right half
    up, and holding repeats (the glyph buttons' own repeat). Its own steps stay within the
    limits; a value set from outside is shown as it is. The owner binds `value`. Message
    thread. */
class WirelessVolumeButton : public juce::Component,
                             private juce::Button::Listener
{
public:
    WirelessVolumeButton (const juce::String& title, int minimum, int maximum);
    ~WirelessVolumeButton() override;

    Property<int> value { 0 };

    /** Ends the repeats of a press still held on either glyph (the device shown changed). */
    void stopRepeating()
    {
        minusButton.stopRepeating();
        plusButton.stopRepeating();
    }

    const int minimum, maximum;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // The parts tests look at.
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    ColouredDrawableButton& getMinusButton() noexcept { return minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return plusButton; }

private:
    void valueChanged (int newValue);
    void buttonClicked (juce::Button*) override;

    juce::Label valueLabel, titleLabel;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessVolumeButton)
};
