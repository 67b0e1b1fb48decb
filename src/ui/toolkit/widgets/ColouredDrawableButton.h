#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The application's icon button: a DrawableButton that paints its own background shape in
    four colours, dims itself when disabled, darkens while pressed and, with `autoRepeat`,
    repeats its click while held (first after 440 ms, then every 140 ms, every 60 ms from the
    twelfth). The icon keeps a margin of `edgeIndentFactor` times the longer side.

    The button is opaque: give it a background colour that is not transparent. */
class ColouredDrawableButton : public juce::DrawableButton,
                               public juce::MultiTimer
{
public:
    enum Shape
    {
        roundedRectangle = 0,
        rectangle = 1,
        ellipse = 2
    };

    explicit ColouredDrawableButton (int shape);
    ~ColouredDrawableButton() override;

    /** Off and on body colours, frame and background; repaints. */
    void setColours (juce::Colour offColour, juce::Colour onColour, juce::Colour frameColour, juce::Colour backgroundColour);

    Property<bool> autoRepeat { false };
    Property<float> edgeIndentFactor { 0.125f };

    int getShape() const noexcept { return shape; }
    int getRepeatCount() const noexcept { return repeatCount; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void timerCallback (int timerId) override;

    /** Ends the repeats of a press still held, which clicks no more until it is pressed
        again: for an owner whose device changed under the press. */
    void stopRepeating();

    static constexpr int holdDelayTimer = 0;
    static constexpr int repeatTimer = 1;
    static constexpr int holdDelayMs = 300;
    static constexpr int slowRepeatMs = 140;
    static constexpr int fastRepeatMs = 60;
    static constexpr int slowRepeats = 10;

private:
    const int shape;
    juce::Colour offColour, onColour, frameColour, backgroundColour;
    int repeatCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColouredDrawableButton)
};

/** Gives a DrawableButton its eight state images from an off and an on icon drawn in opaque
    black: black becomes offIconColour / onIconColour for the normal and mouse-over images,
    downIconColour while pressed, and the off / on colour at half alpha when disabled. A
    transparent colour leaves its images black. Both icons must be given. */
void setButtonImagesWithColours (juce::DrawableButton& button,
                                 std::unique_ptr<juce::Drawable> offImage,
                                 std::unique_ptr<juce::Drawable> onImage,
                                 juce::Colour offIconColour,
                                 juce::Colour onIconColour,
                                 juce::Colour downIconColour);
