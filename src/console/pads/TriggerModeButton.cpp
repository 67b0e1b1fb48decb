#include "console/pads/TriggerModeButton.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    juce::String triggerCaptionOf (int mode)
    {
        switch (mode)
        {
            case 0: return juce::translate ("Momentary");
            case 1: return juce::translate ("Latching");
            default: return {};
        }
    }
}

TriggerModeButton::TriggerModeButton (int mode) : TriggerModeButton (triggerCaptionOf (mode), true) {}

TriggerModeButton::TriggerModeButton (const juce::String& captionText, bool useCaptionFont) : juce::Button ({})
{
    caption.setJustificationType (juce::Justification::centred);

    if (useCaptionFont)
        caption.setFont (getFontWithPointHeight (15.0f, false));

    caption.setInterceptsMouseClicks (false, false);
    caption.setWantsKeyboardFocus (false);
    caption.setAccessible (false);
    caption.setColour (juce::Label::textColourId, getColour (64));
    caption.setText (captionText, juce::dontSendNotification);
    addAndMakeVisible (caption);
    setDescription (caption.getText());
}

void TriggerModeButton::setSelected (bool isNowSelected)
{
    selected = isNowSelected;
    caption.setColour (juce::Label::textColourId, getColour (selected ? 65 : 64));
    repaint();
}

juce::Colour TriggerModeButton::gradientEnd (juce::Colour start, bool isSelected) noexcept
{
    return isSelected ? darkenedColour (start) : lightenedColour (start);
}

void TriggerModeButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void TriggerModeButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto start = getColour (selected ? 113 : 112);
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (start, bounds.getY(), gradientEnd (start, selected), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, 5.0f);
}
