#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A round knob for one processing parameter (threshold, ratio, frequency...).

    The parameter lives in `value`, in its own units. The slider underneath runs from 0 to 1
    in 101 steps; three virtual operations map between the two, and the kinds in
    RotaryKinds.h replace them for logarithmic, square-law or stepped knobs. A drag sets
    `value` (only when it differs); a change of `value` from anywhere moves the dial without
    telling the slider's listeners and rewrites the value text, so nothing echoes.

    The dial stands at the bottom for a value it cannot place (a NaN position) and at an end
    for a value outside the range; the value text shows the value as it is. A knob whose
    range is empty stands at 0 and gives its minimum.

    While the knob is pressed the pointer is hidden; on release it is put back where the
    press began, so a long drag does not leave it elsewhere. Message thread only. */
class ParameterRotary : public juce::Slider
{
public:
    /** Where the name and value labels go. */
    enum LabelLayout
    {
        labelsRight = 0,
        labelsBelow = 1,
        noLabels = 2
    };

    ParameterRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix, int labelLayout);
    ~ParameterRotary() override;

    /** The parameter in its own units. */
    Property<float> value { 0.0f };

    const float minimum, maximum;
    const juce::String suffix;

    juce::Label nameLabel, valueLabel;

    //==============================================================================
    /** The dial position (0..1) of a parameter value. */
    virtual float toNormalised (float v) const;
    /** The parameter value at a dial position (0..1). */
    virtual float fromNormalised (float p) const;
    /** The text of the value label for the current value. */
    virtual juce::String getValueText() const;

    /** Moves the dial to the value and rewrites the value text, telling nobody. */
    void updateFromValue (float newValue);

    void setBackgroundColour (juce::Colour);
    void setKnobColour (juce::Colour);
    void setValueColour (juce::Colour);
    void setTrackColour (juce::Colour);

    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Colour getKnobColour() const noexcept { return knobColour; }
    juce::Colour getValueColour() const noexcept { return valueColour; }
    juce::Colour getTrackColour() const noexcept { return trackColour; }

    /** The thumb image drawn turning on the dial; the knob owns it. */
    void setOwnedComponent (std::unique_ptr<juce::Drawable> drawable);
    juce::Drawable* getOwnedComponent() const noexcept { return ownedComponent.get(); }

    int getLabelLayout() const noexcept { return labelLayout; }
    juce::Point<int> getSavedMousePosition() const noexcept { return savedMousePosition; }

    /** The dial's rectangle for the current size and layout. */
    juce::Rectangle<float> getKnobArea() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

protected:
    /** The dial: background and track discs, the value arc from six o'clock clockwise, the
        inner disc and the thumb turned one and a half turns over the travel. */
    void paintDial (juce::Graphics&, juce::Rectangle<float> knob, float arcStart, float arcEnd, float thumbAngle);

    juce::Colour backgroundColour { 0x00000000 }, knobColour { 0x00000000 }, valueColour { 0x00000000 },
        trackColour { 0x00000000 };
    std::unique_ptr<juce::Drawable> ownedComponent;
    juce::Point<int> savedMousePosition;
    const int labelLayout;

private:
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterRotary)
};

//==============================================================================
/** A ParameterRotary that also reports a press held still for half a second, so its owner can
    give the knob a second meaning. A drag of more than 5 pixels from the press point cancels
    the pending report; the knob keeps turning after it. A disabled knob ignores presses. */
class ParameterRotaryWithHold : public ParameterRotary,
                                public juce::Timer
{
public:
    static constexpr int holdMilliseconds = 500;
    static constexpr int dragTolerance = 5;

    ParameterRotaryWithHold (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    ~ParameterRotaryWithHold() override;

    sigslot::signal_st<> longPress;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterRotaryWithHold)
};

//==============================================================================
/** A round on/off button with an optional centred image that tells a short press from one
    held for half a second. It never flips its own toggle state: the owner does, in its
    click handler. A release over the button gives the ordinary click notification, long
    press or not; `shortPress` follows when `longPress` did not fire during the press. */
class ToggleWithHold : public juce::ToggleButton,
                       public juce::Timer
{
public:
    static constexpr int holdMilliseconds = 500;

    ToggleWithHold (std::unique_ptr<juce::Drawable> image, int imageInset);
    ~ToggleWithHold() override;

    /** A ToggleWithHold with no image. */
    static std::unique_ptr<juce::Component> create();

    sigslot::signal_st<> shortPress;
    sigslot::signal_st<> longPress;

    std::unique_ptr<juce::Drawable> image;
    int imageInset = 0;
    /** The outer ring while the toggle is on; set before the button is shown. */
    juce::Colour onColour { 0xff24ff00 };
    int borderThickness = 3;
    /** The current press has already given `longPress`. */
    bool holdFired = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleWithHold)
};
