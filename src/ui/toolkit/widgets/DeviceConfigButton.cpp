#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

DeviceConfigButton::DeviceConfigButton()
    : juce::Button ({}),
      activeColour (getColour (1)),
      inactiveColour (getColour (0))
{
    setOpaque (false);
}

DeviceConfigButton::~DeviceConfigButton() = default;

void DeviceConfigButton::setIcon (std::unique_ptr<juce::Drawable> newIcon, float width, float height)
{
    icon = std::move (newIcon);
    iconWidth = width;
    iconHeight = height;
    resized();
    repaint();
}

void DeviceConfigButton::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    repaint();
}

void DeviceConfigButton::setActiveColour (juce::Colour colour)
{
    activeColour = colour;
    repaint();
}

void DeviceConfigButton::setInactiveColour (juce::Colour colour)
{
    inactiveColour = colour;
    repaint();
}

void DeviceConfigButton::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Point<float> centre (w / 2.0f, h / 2.0f);
    const auto d = juce::jmin (w, h);

    auto square = [centre] (float side) { return juce::Rectangle<float> (side, side).withCentre (centre); };

    outerDisc = square (d);
    ringDisc = square (0.81f * d);
    innerDisc = square (0.77f * d);

    if (icon == nullptr)
        return;

    // An icon without a nominal size keeps no box: it is not drawn.
    if (iconWidth <= 0.0f && iconHeight <= 0.0f)
    {
        iconBox = {};
        return;
    }

    const auto s = 0.5f * d;
    const auto scale = iconWidth >= iconHeight ? s / iconWidth : s / iconHeight;
    const auto iw = iconWidth * scale;
    const auto ih = iconHeight * scale;
    iconBox = { centre.x - s / 2.0f + (s - iw) / 2.0f, centre.y - s / 2.0f + (s - ih) / 2.0f, iw, ih };
}

void DeviceConfigButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto top = active ? activeColour : inactiveColour;
    const auto bottom = active ? darkenedColour (activeColour) : inactiveColour;
    g.setGradientFill (juce::ColourGradient (top, 0.0f, outerDisc.getY(), bottom, 0.0f, outerDisc.getBottom(), false));
    g.fillEllipse (outerDisc);

    g.setColour (getColour (121));
    g.fillEllipse (ringDisc);

    auto base = getColour (112);

    if (shouldDrawButtonAsDown)
        base = darkenedColour (base);

    g.setGradientFill (juce::ColourGradient (base, 0.0f, innerDisc.getY(), lightenedColour (base), 0.0f, innerDisc.getBottom(), false));
    g.fillEllipse (innerDisc);

    if (icon != nullptr && iconBox.getWidth() > 0.0f && iconBox.getHeight() > 0.0f)
        icon->drawWithin (g, iconBox, juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
DeviceConfigPropertyButton::DeviceConfigPropertyButton()
{
    onClick = [this] {
        if (! selected.value)
            selected.set (true);
    };

    selectedConnection = selected.changed.connect ([this] (bool isSelected) { setActive (isSelected); });
}

DeviceConfigPropertyButton::~DeviceConfigPropertyButton() = default;
