#include "ui/toolkit/widgets/TitleBarButtons.h"

#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr float titleBarButtonCorner = 10.0f;

    struct TitleBarButtonColours
    {
        juce::Colour background, symbol;
    };

    TitleBarButtonColours titleBarButtonColours (const juce::Button& button, bool down)
    {
        const float alpha = (down || ! button.isEnabled()) ? 0.7f : 1.0f;
        return { getColour (125).withMultipliedAlpha (alpha), getColour (126).withMultipliedAlpha (alpha) };
    }
}

//==============================================================================
CloseButton::CloseButton() : juce::Button ("Quit Velmaro App") {}

void CloseButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto colours = titleBarButtonColours (*this, down);
    const auto area = getLocalBounds().toFloat();
    g.setColour (colours.background);
    g.fillRoundedRectangle (area, titleBarButtonCorner);

    const float d = area.getWidth() / (float) titleBarButtonSize * 3.7f;
    const auto c = area.getCentre();
    g.setColour (colours.symbol);
    g.drawLine (c.x - d, c.y - d, c.x + d, c.y + d, 1.5f);
    g.drawLine (c.x - d, c.y + d, c.x + d, c.y - d, 1.5f);
}

MinimiseButton::MinimiseButton() : juce::Button ("Minimize Velmaro App") {}

void MinimiseButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto colours = titleBarButtonColours (*this, down);
    const auto area = getLocalBounds().toFloat();
    g.setColour (colours.background);
    g.fillRoundedRectangle (area, titleBarButtonCorner);

    const auto c = area.getCentre();
    g.setColour (colours.symbol);
    g.drawLine (c.x - 3.7f, c.y + 3.7f, c.x + 3.7f, c.y + 3.7f, 1.5f);
}
