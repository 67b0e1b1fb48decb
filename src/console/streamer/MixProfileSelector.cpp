#include "console/streamer/MixProfileSelector.h"

#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

MixProfileButton::MixProfileButton (int presetValue)
    : juce::Button (textFor (presetValue)), preset (presetValue), fillColour (colourFor (presetValue))
{
    setOpaque (false);
    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (false);
    label.setText (juce::translate (textFor (presetValue)), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (64));
    addAndMakeVisible (label);

    setDescription (label.getText() + " " + juce::translate ("Mix Profile"));
    repaintOnSelection = selected.changed.connect ([this] (bool) { repaint(); });
}

juce::String MixProfileButton::textFor (int presetValue)
{
    switch (presetValue)
    {
        case 0: return "Streaming";
        case 1: return "Presentation";
        case 2: return "Video Call";
        case 3: return "Gaming";
        case -1: return "Custom";
        default: return {};
    }
}

juce::Colour MixProfileButton::colourFor (int presetValue)
{
    if (presetValue >= -1 && presetValue <= 3)
        return getColour (presetValue == -1 ? 258 : 254 + presetValue);

    return getColour (2);
}

void MixProfileButton::resized() { label.setBounds (getLocalBounds()); }

void MixProfileButton::paintButton (juce::Graphics& g, bool, bool)
{
    const juce::Rectangle<float> area (2.0f, 2.0f, (float) juce::jmax (0, getWidth() - 4), (float) juce::jmax (0, getHeight() - 4));
    g.setColour (fillColour);
    g.fillRoundedRectangle (area, 8.0f);

    if (selected.get())
    {
        juce::Path outline;
        outline.addRoundedRectangle (area, 8.0f);
        g.setColour (getColour (1));
        g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }
}

//==============================================================================
MixProfileSelector::MixProfileSelector (SyncTree& consoleTree)
    : mixPreset (&consoleTree, { ConsoleIds::AUDIO }, ConsoleIds::activePlektraMixPreset, 0)
{
    setOpaque (false);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const auto value = presetValues[i];
        buttons[i] = std::make_unique<MixProfileButton> (value);
        buttons[i]->onClick = [this, value] {
            if (mixPreset.getValue() != value)
                mixPreset.setValue (value);
        };
        addAndMakeVisible (*buttons[i]);
    }

    mixPreset.addListener (this);
    showSelection (mixPreset.getValue());
}

MixProfileSelector::~MixProfileSelector() { mixPreset.removeListener (this); }

void MixProfileSelector::syncPropertyChanged (SyncPropertyBase<int>* property) { showSelection (property->getValue()); }

void MixProfileSelector::showSelection (int value)
{
    for (auto& button : buttons)
        button->selected.set (button->preset == value);
}

void MixProfileSelector::resized()
{
    auto row = getLocalBounds();

    for (auto& button : buttons)
    {
        button->setBounds (row.removeFromLeft (juce::jmin (buttonWidth, row.getWidth())));
        row.removeFromLeft (juce::jmin (buttonGap, row.getWidth()));
    }
}
