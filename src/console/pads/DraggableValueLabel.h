#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A number with a fixed count of decimals that the user changes by dragging vertically (22
    pixels a unit, after a dead zone of 5), by the mouse wheel (one step) or by typing after a
    double-click. It only holds the value and announces its changes; its owner stores it and
    checks typed text (isValidNumber, then its own limits) when the label reports the edit.
    Message thread only. */
class DraggableValueLabel : public juce::Label
{
public:
    DraggableValueLabel (float minimum, float maximum, float step, int decimalPlaces);
    ~DraggableValueLabel() override;

    /** Stores the value and emits both signals, even when it is unchanged: the text is
        written again. */
    void setValue (float newValue) { value.forceSet (newValue); }
    float getValue() const noexcept { return value.get(); }

    /** Applied the next time the editor opens. */
    void setInputRestrictions (int maximumCharacters, juce::String allowedCharacters);

    /** Not empty and, after one leading "-", only digits and at most one ".". */
    static bool isValidNumber (const juce::String& text);

    /** After an edit: a valid number is limited to the label's range, shown again formatted
        and returned for the owner to store; anything else shows `current` again and gives
        nothing. */
    std::optional<float> acceptTypedText (float current);

    /** Sets up a plain label of the mixer pages: centred text of the regular UI font in theme
        colour 64. */
    static void setUpText (juce::Label&, const juce::String& text, float points);

    /** changing before the store, changed after it. */
    Property<float> value { 0.0f };

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void moveTo (float candidate);
    void showValue();

    const float minimum, maximum, step;
    const int decimalPlaces;
    float dragStartValue = 0.0f;
    int maximumCharacters = 3;
    juce::String allowedCharacters { "01234567890." };
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableValueLabel)
};
