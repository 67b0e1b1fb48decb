#include "console/pads/DraggableValueLabel.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

DraggableValueLabel::DraggableValueLabel (float min, float max, float stepSize, int places)
    : juce::Label ({}, {}),
      minimum (min),
      maximum (max),
      step (stepSize),
      decimalPlaces (places)
{
    onEditorShow = [this] {
        if (auto* textEditor = getCurrentTextEditor())
        {
            textEditor->setInputRestrictions (maximumCharacters, allowedCharacters);
            textEditor->setJustification (juce::Justification::centred);
            textEditor->setColour (juce::TextEditor::highlightColourId, getColour (1).withAlpha ((juce::uint8) 51));
        }
    };

    valueConnection = value.changed.connect ([this] (float) { showValue(); });
    showValue();
}

DraggableValueLabel::~DraggableValueLabel()
{
    valueConnection.disconnect();
}

void DraggableValueLabel::setInputRestrictions (int maxCharacters, juce::String allowed)
{
    maximumCharacters = maxCharacters;
    allowedCharacters = std::move (allowed);
}

bool DraggableValueLabel::isValidNumber (const juce::String& text)
{
    if (text.isEmpty())
        return false;

    const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;
    return digits.containsOnly ("0123456789.") && digits.indexOfChar ('.') == digits.lastIndexOfChar ('.');
}

std::optional<float> DraggableValueLabel::acceptTypedText (float current)
{
    if (! isValidNumber (getText()))
    {
        setValue (current);
        return std::nullopt;
    }

    // Written again even when the value stays, so the label never keeps text it does not hold.
    const auto limited = juce::jlimit (minimum, maximum, getText().getFloatValue());
    setValue (limited);
    return limited;
}

void DraggableValueLabel::setUpText (juce::Label& label, const juce::String& text, float points)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (points, false));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (64));
}

void DraggableValueLabel::showValue()
{
    setText (juce::String (value.get(), decimalPlaces), juce::dontSendNotification);
    repaint();
}

void DraggableValueLabel::moveTo (float candidate)
{
    // value.set emits only for a different value.
    value.set (juce::jlimit (minimum, maximum, candidate));
}

void DraggableValueLabel::mouseDown (const juce::MouseEvent& e)
{
    dragStartValue = value.get();
    juce::Label::mouseDown (e);
}

void DraggableValueLabel::mouseDrag (const juce::MouseEvent& e)
{
    const auto dy = juce::roundToInt (e.position.y - e.mouseDownPosition.y);

    if (std::abs (dy) < 5)
        return;

    moveTo (dragStartValue - (float) dy / 22.0f);
}

void DraggableValueLabel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.eventComponent != this)
        return;

    moveTo (value.get() + (wheel.deltaY > 0.0f ? step : wheel.deltaY < 0.0f ? -step
                                                                            : 0.0f));
}
