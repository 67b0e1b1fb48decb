#include "usbmic/TalvoUsbSettings.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

TalvoUsbSettings::Button::Button (std::unique_ptr<juce::Drawable> productPicture)
    : juce::Button ({}),
      picture (std::move (productPicture))
{
}

void TalvoUsbSettings::Button::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto s = juce::jmin (h, 34);
    const juce::Rectangle<int> strip (1, h - s, juce::jmax (w - 2, 0), juce::jmax (s, 0));

    g.setGradientFill (juce::ColourGradient (getColour (122), 0.0f, (float) strip.getY(), getColour (121), 0.0f, (float) strip.getBottom(),
                                             false));
    g.fillRect (strip);

    auto textColour = juce::Colours::white;

    if (shouldDrawButtonAsDown)
        textColour = juce::Colour ((juce::uint8) (255 * 0.71428573f), (juce::uint8) (255 * 0.71428573f), (juce::uint8) (255 * 0.71428573f),
                                   textColour.getAlpha());

    g.setColour (textColour);
    g.setFont (getFont (1.0f, false).withPointHeight (18.7f));
    g.drawText (juce::translate ("Audio Setup"), juce::Rectangle<int> (1, h - s - 2, juce::jmax (w - 2, 0), s), juce::Justification::centred,
                true);

    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<int> (0, 0, w, h - s).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
TalvoUsbSettings::TalvoUsbSettings (Property<bool>* const& overlayShown, const juce::String& microphoneName,
                                    std::unique_ptr<juce::Drawable> picture)
    : overlayShownHolder (overlayShown),
      name (microphoneName),
      badge (VelmaroResources::createDrawable ("usbmic/microphone-badge.svg")),
      audioSetupButton (std::make_unique<Button> (std::move (picture)))
{
    setTitle (microphoneName);
    audioSetupButton->setTitle (juce::translate ("Audio Setup"));
    audioSetupButton->onClick = [this] {
        if (auto* shown = overlayShownHolder)
            shown->set (true);
    };
    addAndMakeVisible (*audioSetupButton);
    setSize (0, pageHeight);
}

TalvoUsbSettings::~TalvoUsbSettings() = default;

void TalvoUsbSettings::resized()
{
    audioSetupButton->setBounds (22, 124, 258, 184);
}

void TalvoUsbSettings::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.fillAll (getColour (132));

    const auto left = juce::jmin (w, 18), top = juce::jmin (h, 21);
    const juce::Rectangle<int> badgeArea (left, top, juce::jmin (w - left, 82), juce::jmin (h - top, 82));

    if (badge != nullptr)
        badge->drawWithin (g, badgeArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    const auto nameLeft = badgeArea.getRight() + juce::jmin (w - badgeArea.getRight(), 15);
    g.setColour (juce::Colours::white);
    g.setFont (getFont (1.0f, false).withPointHeight (29.0f));
    g.drawText (name, juce::Rectangle<int> (nameLeft, top, w - nameLeft, badgeArea.getHeight()), juce::Justification::centredLeft, true);
}
