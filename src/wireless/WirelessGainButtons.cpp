#include "wireless/WirelessGainButtons.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "wireless/WirelessIcons.h"

WirelessFineGainButton::WirelessFineGainButton()
{
    const auto digits = getFontWithPointHeight (20.0f, false);

    valueLabel.setFont (digits);
    valueLabel.setJustificationType (juce::Justification::centred);
    minusSignLabel.setText ("-", juce::dontSendNotification);
    minusSignLabel.setFont (digits);
    minusSignLabel.setJustificationType (juce::Justification::centredRight);
    unitLabel.setText ("dB", juce::dontSendNotification);
    unitLabel.setFont (getFontWithPointHeight (10.0f, false));
    unitLabel.setJustificationType (juce::Justification::centred);

    minusButton.autoRepeat.set (true);
    plusButton.autoRepeat.set (true);
    minusButton.setDescription (juce::translate ("Fine Gain Minus"));
    plusButton.setDescription (juce::translate ("Fine Gain Plus"));
    minusButton.addListener (this);
    plusButton.addListener (this);

    for (auto* label : { &valueLabel, &minusSignLabel, &unitLabel })
        label->setAccessible (false);

    // The tile takes every press itself and hands it to the half it fell in.
    for (juce::Component* child : { (juce::Component*) &valueLabel, (juce::Component*) &minusSignLabel, (juce::Component*) &unitLabel,
                                    (juce::Component*) &minusButton, (juce::Component*) &plusButton })
    {
        child->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (child);
    }

    valueConnection = value.changed.connect ([this] (WirelessDeviceTypes::OutputFineGain step) { showValue (step); });
    showValue (value.get());
    lookAndFeelChanged();
}

WirelessFineGainButton::~WirelessFineGainButton()
{
    minusButton.removeListener (this);
    plusButton.removeListener (this);
}

juce::String WirelessFineGainButton::stepText (int step)
{
    if (step < 0 || step > maxStep)
        return {};

    return juce::String (3 * step - 30);
}

void WirelessFineGainButton::showValue (WirelessDeviceTypes::OutputFineGain step)
{
    const auto n = (int) step;
    const auto digits = stepText (n).removeCharacters ("-");
    const bool negative = n != maxStep;

    valueLabel.setText (digits, juce::dontSendNotification);
    minusSignLabel.setVisible (negative);
    minusButton.setEnabled (n > 0);
    plusButton.setEnabled (n < maxStep);

    auto description = juce::translate ("Output Gain Fine") + " ";

    if (negative)
        description << juce::translate ("Negative") << " ";

    description << digits << " " << juce::translate ("decibels");
    setDescription (description);

    if (isShowing())
        if (auto* handler = getAccessibilityHandler())
            handler->notifyAccessibilityEvent (juce::AccessibilityEvent::valueChanged);

    resized();
}

void WirelessFineGainButton::buttonClicked (juce::Button* button)
{
    const auto current = (int) value.get();
    auto next = current;

    if (button == &minusButton)
        next = current - 1;
    else if (button == &plusButton)
        next = current + 1;
    else
        return;

    next = juce::jlimit (0, maxStep, next);

    if (next != current)
        value.set (WirelessDeviceTypes::OutputFineGain (next));
}

void WirelessFineGainButton::mouseDown (const juce::MouseEvent& e)
{
    auto& target = e.x > getWidth() / 2 ? plusButton : minusButton;
    target.mouseDown (e.getEventRelativeTo (&target));
}

void WirelessFineGainButton::mouseUp (const juce::MouseEvent& e)
{
    minusButton.mouseUp (e.getEventRelativeTo (&minusButton));
    plusButton.mouseUp (e.getEventRelativeTo (&plusButton));
}

void WirelessFineGainButton::lookAndFeelChanged()
{
    const auto text = getColour (24);

    for (auto* label : { &valueLabel, &minusSignLabel, &unitLabel })
        label->setColour (juce::Label::textColourId, text);

    setUpStepperGlyph (minusButton, "fine-minus");
    setUpStepperGlyph (plusButton, "fine-plus");
}

void WirelessFineGainButton::paint (juce::Graphics& g)
{
    paintStepperTile (g, *this);
}

//==============================================================================
void setUpStepperGlyph (ColouredDrawableButton& glyph, const char* icon)
{
    // Normal, over and toggled in colour 24; pressed 5/7 darker; disabled at half alpha.
    const auto text = getColour (24);
    setButtonImagesWithColours (glyph, WirelessIcons::load (icon), WirelessIcons::load (icon), text, text, darkenedColour (text));
    glyph.setColours (juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::transparentBlack, getColour (14));
}

void paintStepperTile (juce::Graphics& g, const juce::Component& tile)
{
    const auto bounds = tile.getLocalBounds().toFloat();
    const auto corner = 0.08f * (float) tile.getHeight();
    g.setColour (getColour (22));
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (getColour (14));
    g.fillRoundedRectangle (bounds.reduced (1.0f), corner);
}

void WirelessFineGainButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto digitsWidth = (int) std::ceil (valueLabel.getFont().getStringWidthFloat (valueLabel.getText()));

    valueLabel.setBounds (0, 12, w, 18);
    minusSignLabel.setBounds (0, 12, juce::jmax (0, (w - digitsWidth) / 2 + 5), 18);
    unitLabel.setBounds (0, 32, w, 12);

    const auto side = juce::jmin (10, juce::jmax (0, juce::jmin (w, h) - 6));
    minusButton.setBounds (3, h - 13, side, side);
    plusButton.setBounds (w - 13, h - 13, side, side);
}

//==============================================================================
WirelessPresetGainButton::WirelessPresetGainButton() : ColouredDrawableButton (roundedRectangle) {}

WirelessPresetGainButton::~WirelessPresetGainButton() = default;

juce::Rectangle<float> WirelessPresetGainButton::getImageBounds() const
{
    return { (float) ((getWidth() - 12) / 2), 33.0f, 10.0f, 10.0f };
}

void WirelessPresetGainButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);

    const auto font = getFontWithPointHeight (10.0f, false);
    g.setColour (getColour (64).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (font);
    g.drawText (getButtonText(), juce::Rectangle<int> (0, 15, getWidth(), (int) std::ceil (font.getHeight())), juce::Justification::centred,
                false);
}
