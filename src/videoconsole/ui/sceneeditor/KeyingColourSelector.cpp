#include "videoconsole/ui/sceneeditor/KeyingColourSelector.h"

#include "devices/videoconsole/model/VideoInputRecord.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"

#include <algorithm>

namespace
{
    juce::Colour keyTypeOnColour (const juce::TextButton& button, KeyingColourSelector& selector)
    {
        if (&button == &selector.getGreenButton())
            return juce::Colour (0xff46d614u);

        if (&button == &selector.getBlueButton())
            return juce::Colour (0xff143fd6u);

        return juce::Colours::white;
    }
}

KeyingColourSelector::KeyingColourSelector (QuenlorTypes::VideoInput& in) : input (in)
{
    greenButton.setButtonText (juce::translate ("GREEN"));
    blueButton.setButtonText (juce::translate ("BLUE"));
    lumaButton.setButtonText (juce::translate ("LUMA"));

    for (auto* b : { &greenButton, &blueButton, &lumaButton })
    {
        b->getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        b->getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000u));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff6c6c6cu));
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    keyModeConnection = input.keyMode.changed.connect ([this] (QuenlorTypes::KeyModeType) { updateButtons(); });
    colourConnection = keyColour.changed.connect ([this] (std::uint32_t) { updateButtons(); });
    updateButtons();
}

KeyingColourSelector::~KeyingColourSelector()
{
    keyModeConnection.disconnect();
    colourConnection.disconnect();
}

void KeyingColourSelector::updateButtons()
{
    const auto onBlue = keysOnBlue (keyColour.get());
    const auto mode = input.keyMode.get();
    greenButton.setToggleState (mode == QuenlorTypes::keyModeChroma && ! onBlue, juce::dontSendNotification);
    blueButton.setToggleState (mode == QuenlorTypes::keyModeChroma && onBlue, juce::dontSendNotification);
    lumaButton.setToggleState (mode == QuenlorTypes::keyModeLuma, juce::dontSendNotification);
    enablementChanged();
}

void KeyingColourSelector::buttonClicked (juce::Button* button)
{
    // The key mode is announced even when it is already chosen: the keying panel refreshes on
    // every choice (and ends a key box adjustment).
    if (button == &greenButton || button == &blueButton)
    {
        keyColour.set (button == &greenButton ? green : blue);
        input.keyMode.forceSet (QuenlorTypes::keyModeChroma);
    }
    else if (button == &lumaButton)
    {
        input.keyMode.forceSet (QuenlorTypes::keyModeLuma);
    }
}

void KeyingColourSelector::enablementChanged()
{
    const auto enabled = isEnabled();

    for (auto* b : { &greenButton, &blueButton, &lumaButton })
    {
        b->setEnabled (enabled);
        b->setColour (juce::TextButton::buttonOnColourId, enabled ? keyTypeOnColour (*b, *this) : juce::Colour (0xffb7b7b7u));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (enabled ? 0xff000000u : 0xff6c6c6cu));
    }
}

void KeyingColourSelector::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xffb7b7b7u));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) std::max (getWidth() - 1, 0), (float) std::max (getHeight() - 1, 0), 3.0f, 1.0f);
}

void KeyingColourSelector::resized()
{
    const auto a = std::max (getWidth() - 6, 0);
    const auto h = std::min (std::max (getHeight() - 6, 0), 29);
    const auto t = a / 3;
    const auto first = std::min (a, t);
    const auto second = std::min (a - first, t);
    const auto third = std::min (a - first - second, t);
    greenButton.setBounds (3, 3, first, h);
    blueButton.setBounds (3 + first, 3, second, h);
    lumaButton.setBounds (3 + first + second, 3, third, h);
}
