#include "ui/toolkit/widgets/SettingsButton.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    juce::Font captionFont() { return getFontWithPointHeight (10.0f, false); }
}

SettingsButton::SettingsButton() : ColouredDrawableButton (roundedRectangle)
{
    setButtonStyle (juce::DrawableButton::ImageAboveTextLabel);
    setClickingTogglesState (true);
}

SettingsButton::~SettingsButton() = default;

juce::String SettingsButton::unknownValueText (int raw)
{
    return juce::translate ("Unknown") + " (" + juce::String (raw) + ")";
}

void SettingsButton::showUnknownValue (int raw, const juce::String& descriptionPrefix)
{
    const juce::DrawableComposite blank;
    setImages (&blank);
    edgeIndentFactor.set (0.19f);
    const auto shown = unknownValueText (raw);
    setButtonText (shown);

    // A button whose description names no value keeps it.
    if (descriptionPrefix.isNotEmpty())
        setDescription (descriptionPrefix + " " + shown);
}

juce::Rectangle<int> SettingsButton::getCaptionArea() const
{
    return { 0, captionTop, getWidth(), (int) std::ceil (captionFont().getHeight()) };
}

void SettingsButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    ColouredDrawableButton::paintButton (g, highlighted, down);

    g.setColour (getColour (64).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (captionFont());
    g.drawText (getButtonText(), getCaptionArea(), juce::Justification::centred, false);
}
