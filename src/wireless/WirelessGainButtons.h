#pragma once

#include "core/Property_Base.h"
#include "model/WirelessTypes.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The minus or plus glyph of a stepping tile: the icon in colour 24 (pressed 5/7 darker,
    disabled at half alpha) on the tile's own face. */
void setUpStepperGlyph (ColouredDrawableButton& glyph, const char* icon);

/** The face of a stepping tile: colour 14 inside a 1 px frame in colour 22. */
void paintStepperTile (juce::Graphics& g, const juce::Component& tile);

/** A receiver's fine output gain, 0 dB down to -30 dB in 3 dB steps (step n is 3n - 30 dB):
    a rounded tile with the value in large digits, "dB" under it and a minus and a plus
    button in the lower corners. The whole left half of the tile presses minus, the right
    half plus; holding repeats. The owner sets `value` from the device and writes the device
    from its changed signal. Message thread. */
class WirelessFineGainButton : public juce::Component,
                               private juce::Button::Listener
{
public:
    WirelessFineGainButton();
    ~WirelessFineGainButton() override;

    Property<WirelessDeviceTypes::OutputFineGain> value { WirelessDeviceTypes::OutputFineGain (maxStep) };

    /** Ends the repeats of a press still held on either glyph (the device shown changed). */
    void stopRepeating()
    {
        minusButton.stopRepeating();
        plusButton.stopRepeating();
    }

    static constexpr int maxStep = 10;

    /** The digits of a step ("-30" to "0"); empty outside 0 to 10. */
    static juce::String stepText (int step);

    juce::Label& getValueLabel() noexcept { return valueLabel; }
    juce::Label& getMinusSignLabel() noexcept { return minusSignLabel; }
    ColouredDrawableButton& getMinusButton() noexcept { return minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return plusButton; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void showValue (WirelessDeviceTypes::OutputFineGain step);

    juce::Label valueLabel, minusSignLabel, unitLabel;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessFineGainButton)
};

/** A ColouredDrawableButton with its text near the top (the 10-point UI font, colour 64) and
    a small 10 x 10 image under it. The page supplies text, image and action. */
class WirelessPresetGainButton : public ColouredDrawableButton
{
public:
    WirelessPresetGainButton();
    ~WirelessPresetGainButton() override;

    juce::Rectangle<float> getImageBounds() const override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessPresetGainButton)
};
