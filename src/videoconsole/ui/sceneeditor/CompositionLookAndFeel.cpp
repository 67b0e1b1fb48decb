#include "videoconsole/ui/sceneeditor/CompositionLookAndFeel.h"

#include "resources/VelmaroResources.h"
#include "videoconsole/ui/pickers/VideoSourceSelector.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int compositionIconWidth = 48, compositionIconHeight = 27;
}

CompositionLookAndFeel::CompositionLookAndFeel() : submenuArrow (VelmaroResources::createDrawable ("pickers/submenu-arrow.svg"))
{
    if (submenuArrow == nullptr)
        submenuArrow = std::make_unique<juce::DrawableComposite>();

    submenuArrow->replaceColour (juce::Colours::black, juce::Colours::white);
}

CompositionLookAndFeel::~CompositionLookAndFeel() = default;

int CompositionLookAndFeel::getSliderThumbRadius (juce::Slider&) { return 8; }

void CompositionLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    g.setColour (juce::Colour (0xff383838u));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.5f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (1.0f, 1.0f, std::max (0.0f, w - 2.0f), std::max (0.0f, h - 2.0f), 3.5f);
    g.setColour (juce::Colour (0xff383838u));
    g.fillRoundedRectangle ((float) x, (float) y + (float) height / 2.0f - 2.145f, (float) width, 4.29f, 2.145f);
}

void CompositionLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int y, int, int height, float sliderPos, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto r = (float) getSliderThumbRadius (slider);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (sliderPos - r / 2.0f, (float) y + (float) (height - 18) / 2.0f, r, 18.0f, 2.0f);
}

juce::Rectangle<int> CompositionLookAndFeel::iconBoxOf (juce::Rectangle<int> area, bool hasText)
{
    if (! hasText)
        return area.withSizeKeepingCentre (compositionIconWidth, compositionIconHeight);

    area.removeFromLeft (std::min (17, area.getWidth()));
    const auto column = area.removeFromLeft (std::min (compositionIconWidth, area.getWidth()));
    return { column.getX() + (column.getWidth() - compositionIconWidth) / 2, area.getY() + (area.getHeight() - compositionIconHeight) / 2,
             compositionIconWidth, compositionIconHeight };
}

void CompositionLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                                bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                                const juce::String&, const juce::Drawable* icon, const juce::Colour*)
{
    if (drawVideoMenuRowBackground (*this, g, area, isSeparator, isActive, isHighlighted))
        return;

    const auto colour = videoMenuRowTextColour (*this, isTicked, juce::Colour (0xffffff00u), isActive);

    auto r = area;
    const auto hasText = text.isNotEmpty();
    const auto iconBox = iconBoxOf (area, hasText);

    if (hasText)
    {
        r.removeFromLeft (std::min (17, r.getWidth()));
        r.removeFromLeft (std::min (compositionIconWidth, r.getWidth()));
    }

    // Pictures keep their own colours and are never faded.
    if (icon != nullptr)
        icon->drawWithin (g, iconBox.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    r.removeFromLeft (std::min (28, r.getWidth()));
    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawText (text, r, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        r.removeFromRight (std::min (15, r.getWidth()));
        const auto c = std::min (7, r.getWidth());
        const juce::Rectangle<int> box (r.getX() + r.getWidth() - c + (c - 7) / 2, r.getY() + (r.getHeight() - 10) / 2, 7, 10);
        submenuArrow->drawWithin (g, box.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

void CompositionLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth, int& idealHeight)
{
    // A row of icons only is 119 wide; a row with a name (a template group, "CUSTOM") is as
    // wide as its inset, icon, gap, name and submenu arrow, so the name is read whole.
    constexpr int iconRowWidth = 119, textInset = 17, textGap = 28, arrowRoom = 15 + 7 + 8;
    const auto textWidth = text.isEmpty() ? 0 : (int) std::ceil (getPopupMenuFont().getStringWidthFloat (text));
    idealWidth = text.isEmpty() ? iconRowWidth : std::max (iconRowWidth, textInset + compositionIconWidth + textGap + textWidth + arrowRoom);
    idealHeight = isSeparator ? 2 : 41;
}
