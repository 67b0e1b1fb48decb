#include "ui/toolkit/widgets/InputGainSetup.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

InputGainSetup::InputGainSetup()
{
    label.setFont (getFontWithPointHeight (18.5f, false));
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setText (juce::translate ("Level"), juce::dontSendNotification);
    addAndMakeVisible (label);

    setOpaque (false);
    label.setOpaque (false);

    decreaseButton = std::make_unique<PlusMinusButton> (PlusMinusButton::minus);
    increaseButton = std::make_unique<PlusMinusButton> (PlusMinusButton::plus);

    decreaseButton->onClick = [this] { request (decreaseRequested); };
    decreaseButton->setDescription (juce::translate ("Decrease gain"));
    increaseButton->onClick = [this] { request (increaseRequested); };
    increaseButton->setDescription (juce::translate ("Increase gain"));

    addAndMakeVisible (*decreaseButton);
    addAndMakeVisible (*increaseButton);

    gain.changed.connect ([this] (int g) { refreshDisplay (g); });
    addDisplayOffset.changed.connect ([this] (bool) { refreshDisplay (gain.value); });
}

InputGainSetup::~InputGainSetup() = default;

void InputGainSetup::request (sigslot::signal_st<>& requested)
{
    const juce::ScopedValueSetter<bool> running (userRequestRunning, true);
    requested();
}

void InputGainSetup::refreshDisplay (int gainValue)
{
    valueText.clear();
    valueText.append (juce::String (addDisplayOffset.value ? gainValue + 22 : gainValue),
                      getFontWithPointHeight (valuePointHeight, false));
    valueText.append (juce::translate ("dB"), getFontWithPointHeight (valuePointHeight / 2.0f, false));
    valueText.setJustification (juce::Justification::centred);
    valueText.setColour (getColour (64));
    repaint();

    if (userRequestRunning && isAccessible())
    {
        // The spoken value is the device's own gain, without the display offset.
        lastAnnouncement = juce::String (gainValue) + "dB";

        Announcements::post (*this, lastAnnouncement);
    }
}

void InputGainSetup::paint (juce::Graphics& g)
{
    valueText.draw (g, valueArea);
}

void InputGainSetup::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    const auto c = juce::jmin (h, 0.28f * h);
    label.setBounds (juce::Rectangle<float> (0.0f, 0.0f, w, c).toNearestInt());

    const auto s = juce::jmax (0.0f, 0.64f * w);
    const auto x0 = (w - 0.64f * w) / 2.0f;
    const auto r = juce::jmax (0.0f, h - c);

    const auto b = juce::jmin (s, 0.113f * s);
    decreaseButton->setBounds (juce::Rectangle<float> (x0, c, b, r).toNearestInt());

    const auto x1 = x0 + b;
    const auto rest = s - b;
    const auto ib = juce::jmin (rest, 0.113f * s);
    increaseButton->setBounds (juce::Rectangle<float> (x1 + rest - ib, c, ib, r).toNearestInt());

    valueArea = { x1, c, rest - ib, r };
}
