#include "videoconsole/ui/audio/AudioSourceButton.h"

#include "resources/VelmaroResources.h"

#include <cmath>

std::unique_ptr<juce::Drawable> createAudioSourceIcon (int t)
{
    const char* name = "source-default.svg";

    if (t == 0) name = "source-combo-1.svg";
    else if (t == 1) name = "source-combo-2.svg";
    else if (t == 2) name = "source-combo-linked.svg";
    else if (t == 3) name = "source-wireless-1.svg";
    else if (t == 4) name = "source-wireless-2.svg";
    else if (t == 5) name = "source-clips.svg";
    else if (t == 6) name = "source-sounds.svg";
    else if (t >= 7 && t <= 18) name = "source-hdmi.svg";
    else if (t == 19) name = "source-bluetooth.svg";
    else if (t == 20) name = "source-usb-1.svg";
    else if (t == 21) name = "source-usb-chat.svg";
    else if (t == 22) name = "source-usb-2.svg";
    else if (t == 23 || t == 25 || t == 26) name = "source-usb-4.svg";
    else if (t == 24 || t == 27 || t == 28) name = "source-usb-5.svg";
    else if (t >= 29 && t <= 32) name = "source-network.svg";

    auto icon = VelmaroResources::createDrawable (juce::String ("videoaudio/") + name);

    // The network drawing is white; every icon goes out black.
    if (icon != nullptr && t >= 29 && t <= 32)
        icon->replaceColour (juce::Colours::white, juce::Colours::black);

    return icon;
}

VLZephanAudioSourceButton::VLZephanAudioSourceButton (std::unique_ptr<juce::Drawable> hover) : juce::Button ({}), hoverIcon (std::move (hover))
{
    connections.emplace_back (type.changed.connect ([this] (QuenlorTypes::AudioSourceType t) { setType ((int) t); }));
    connections.emplace_back (colour.changed.connect ([this] (juce::Colour) { repaint(); }));
    setType ((int) type.get());
}

VLZephanAudioSourceButton::~VLZephanAudioSourceButton() = default;

void VLZephanAudioSourceButton::setType (int t)
{
    sourceIcon = createAudioSourceIcon (t);

    if (t == 0 || t == 2)
        iconInsetRatio = 0.175f;
    else if (t == 1)
        iconInsetRatio = 0.15f;
    else if (t == 3)
        iconInsetRatio = 0.16f;
    else if (t == 5 || (t >= 29 && t <= 32))
        iconInsetRatio = 0.2f;
    else
        iconInsetRatio = 0.125f;

    repaint();
}

void VLZephanAudioSourceButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);

    if (hoverIcon != nullptr)
        repaint();
}

void VLZephanAudioSourceButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    if (hoverIcon != nullptr)
        repaint();
}

void VLZephanAudioSourceButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto hovered = hoverIcon != nullptr && isMouseOver (false);
    const auto disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    const auto alpha = disabled || hovered ? 0.5f : 1.0f;

    if (auto c = colour.get(); c.getAlpha() != 0)
    {
        if (shouldDrawButtonAsDown || hovered)
            c = juce::Colour ((juce::uint8) (c.getRed() * 0.71428573f), (juce::uint8) (c.getGreen() * 0.71428573f),
                              (juce::uint8) (c.getBlue() * 0.71428573f), c.getAlpha());

        g.setColour (c.withAlpha ((juce::uint8) std::lrint (alpha * 255.0f)));
        g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f), h * 0.08f);
    }

    if (sourceIcon != nullptr)
    {
        const auto inset = (float) std::lround (juce::jmax (h * iconInsetRatio, w * iconInsetRatio));
        sourceIcon->drawWithin (g, { inset, inset, juce::jmax (0.0f, w - 2.0f * inset), juce::jmax (0.0f, h - 2.0f * inset) },
                                juce::RectanglePlacement::centred, alpha);
    }

    if (hovered)
    {
        g.setColour (juce::Colours::white);
        g.drawEllipse (16.0f, 16.0f, juce::jmax (0.0f, w - 32.0f), juce::jmax (0.0f, h - 32.0f), 1.5f);
        hoverIcon->drawWithin (g, { 22.0f, 22.0f, juce::jmax (0.0f, w - 44.0f), juce::jmax (0.0f, h - 44.0f) }, juce::RectanglePlacement::centred, 1.0f);
    }
}
