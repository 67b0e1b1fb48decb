#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The rotary knobs of the effect editors and processing pages. Each look-and-feel replaces
    only the rotary drawing (ASLookAndFeel also the text-button font); a page owns its own
    instance and keeps it alive as long as the sliders that use it. The image knobs turn
    their artwork with the value: angle = start + proportion x (end - start), 0 pointing up,
    clockwise. Message thread only. */

/** The megaphone editor's knob: the artwork turned in the knob square. */
class MegaPhoneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MegaPhoneLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** The pitch-shift editor's knob: the artwork turned in the knob square. */
class PitchShiftLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PitchShiftLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** The robot editor's knob: a gradient disc, a fixed background (with ticks when large), an
    inner disc, a red pointer and a cap that turns with it. The small knob snaps its pointer
    to three positions. */
class RobotLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit RobotLookAndFeel (bool largeKnob);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    /** The angle the small knob's pointer shows: start, middle or end of the travel. */
    static float snapSmallKnobAngle (float angle, float rotaryStartAngle, float rotaryEndAngle) noexcept;

    /** Fills the tick path count times, turned about the centre from one angle to the other. */
    static void drawTickMarks (juce::Graphics&, float fromDegrees, float toDegrees, int count,
                               const juce::Path& tick, juce::Point<float> centre);

private:
    std::unique_ptr<juce::Drawable> backgroundImage, capImage;
    bool largeKnob;
};

/** The echo editors' knob: 19 fixed tick marks and the artwork, whose body sits 3 pixels
    below the centre of its square, turned about that point. */
class EchoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    EchoLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** The reverb editors' knob in three sizes (0, 1, 2): the artwork and a pointer line from
    the knob's edge inwards. */
class ReverbLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit ReverbLookAndFeel (int knobSize);

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    int getKnobSize() const noexcept { return knobSize; }

private:
    std::unique_ptr<juce::Drawable> knobImage;
    int knobSize;
};

/** The master processing knobs: a lime value ring around the artwork. */
class MasterProcessorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MasterProcessorLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    std::unique_ptr<juce::Drawable> knobImage;
};

/** The basic processing knobs (depth, sparkle, punch): a dark disc with a soft shadow, a
    value pie whose rim shows around a gradient inner disc, and 22-point button text. */
class ASLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ASLookAndFeel();

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void setShowValueArc (bool shouldShow) noexcept { showValueArc = shouldShow; }

private:
    float buttonTextPointHeight = 22.0f;
    bool showValueArc = true;
    juce::Colour valueArcColour;
};
