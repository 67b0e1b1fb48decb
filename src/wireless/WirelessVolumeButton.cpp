#include "wireless/WirelessVolumeButton.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessGainButtons.h"

WirelessVolumeButton::WirelessVolumeButton (const juce::String& title, int lowest, int highest)
    : minimum (lowest),
      maximum (highest)
{
    const auto text = getColour (24);
    titleLabel.setText (title, juce::dontSendNotification);

    for (auto [label, points] : { std::pair { &valueLabel, 20.0f }, std::pair { &titleLabel, 10.0f } })
    {
        label->setFont (getFontWithPointHeight (points, false));
        label->setColour (juce::Label::textColourId, text);
        label->setJustificationType (juce::Justification::centred);
        label->setInterceptsMouseClicks (false, false);
        label->setAccessible (false);
        addAndMakeVisible (*label);
    }

    for (auto [button, artwork, description] : { std::tuple { &minusButton, "fine-minus", "Minus" }, std::tuple { &plusButton, "fine-plus", "Plus" } })
    {
        setUpStepperGlyph (*button, artwork);
        button->autoRepeat.set (true);
        // Presses reach the glyphs only through the control, which picks one by the half.
        button->setInterceptsMouseClicks (false, false);
        button->addListener (this);
        button->setDescription (description);
        addAndMakeVisible (*button);
    }

    valueConnection = value.changed.connect ([this] (int v) { valueChanged (v); });
    valueChanged (value.get());
}

WirelessVolumeButton::~WirelessVolumeButton()
{
    minusButton.removeListener (this);
    plusButton.removeListener (this);
}

void WirelessVolumeButton::valueChanged (int v)
{
    valueLabel.setText (juce::String (v), juce::dontSendNotification);
    minusButton.setEnabled (minimum < v);
    plusButton.setEnabled (v < maximum);
    setDescription ("Volume " + juce::String (v));
}

void WirelessVolumeButton::buttonClicked (juce::Button* button)
{
    const auto step = button == &plusButton ? 1 : -1;
    value.set (juce::jlimit (minimum, maximum, value.get() + step));
}

void WirelessVolumeButton::mouseDown (const juce::MouseEvent& e)
{
    auto& target = e.x > getWidth() / 2 ? plusButton : minusButton;
    target.mouseDown (e.getEventRelativeTo (&target));
}

void WirelessVolumeButton::mouseUp (const juce::MouseEvent& e)
{
    // The pressed glyph completes its click; both stop repeating.
    for (auto* button : { &minusButton, &plusButton })
        button->mouseUp (e.getEventRelativeTo (button));
}

void WirelessVolumeButton::enablementChanged()
{
    const auto enabled = isEnabled();

    for (juce::Component* c : { (juce::Component*) &valueLabel, (juce::Component*) &titleLabel, (juce::Component*) &minusButton,
                                (juce::Component*) &plusButton })
        c->setVisible (enabled);
}

void WirelessVolumeButton::paint (juce::Graphics& g)
{
    paintStepperTile (g, *this);
}

void WirelessVolumeButton::resized()
{
    const auto w = getWidth();
    valueLabel.setBounds (0, 12, w, 18);
    titleLabel.setBounds (0, 32, w, 12);

    auto row = getLocalBounds().reduced (3);
    row = row.removeFromBottom (juce::jmin (10, row.getHeight()));
    minusButton.setBounds (row.withWidth (juce::jmin (10, row.getWidth())));
    plusButton.setBounds (row.withLeft (juce::jmax (row.getX(), row.getRight() - 10)));
}
