#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"

#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    // The combo box arrows: triangles with softened corners in #747474, up while the list
    // is open, down otherwise.
    constexpr char openArrowSvg[] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9" viewBox="0 0 9 9">)"
        R"(<path d="M3.63 1.5 Q4.5 0.2 5.37 1.5 L8.55 6.8 Q9.3 8.2 7.7 8.2 L1.3 8.2 Q-0.3 8.2 0.45 6.8 Z" fill="#747474"/></svg>)";

    constexpr char closedArrowSvg[] =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="8" viewBox="0 0 10 8">)"
        R"(<path d="M1.4 0 L8.6 0 Q10.4 0 9.5 1.5 L5.9 7.2 Q5 8.4 4.1 7.2 L0.5 1.5 Q-0.4 0 1.4 0 Z" fill="#747474"/></svg>)";

    using Style = juce::Slider::SliderStyle;
}

VLT2LookAndFeel::VLT2LookAndFeel()
    : comboTopColour (getColour (161)), comboBottomColour (getColour (162)),
      menuTopColour (getColour (161)), menuBottomColour (getColour (162))
{
}

//==============================================================================
void VLT2LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setGradientFill (juce::ColourGradient (menuTopColour, 0.0f, 0.0f, menuBottomColour, 0.0f, (float) height, false));
    g.fillRect (0, 0, width, height);
}

void VLT2LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool, bool hasSubMenu,
                                         const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (getColour (163));
        g.fillRect (area.withTrimmedTop (juce::jmin (area.getHeight(), 1)));
        return;
    }

    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setGradientFill (juce::ColourGradient (getColour (162).darker (0.4f), 0.0f, (float) area.getY(),
                                                 getColour (161).darker (0.4f), 0.0f, (float) area.getBottom(), false));
        g.fillRect (area);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour);
    }

    if (! isActive)
        g.setOpacity (0.3f);

    auto font = getPopupMenuFont();
    const auto maxFontHeight = (float) area.getHeight() / 1.3f;

    if (font.getHeight() > maxFontHeight)
        font.setHeight (maxFontHeight);

    g.setFont (font);

    // The tick and icon strip stays empty.
    auto r = area;
    r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight() * 5 / 4));

    if (hasSubMenu)
    {
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto strip = r.removeFromRight ((int) arrowH);
        const auto x = (float) strip.getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH / 2.0f, x, halfH + arrowH / 2.0f, x + 0.6f * arrowH, halfH);
        g.fillPath (arrow);
    }

    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1, 0.0f);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = font;
        shortcutFont.setHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r.toFloat(), juce::Justification::centredRight, true);
    }
}

//==============================================================================
void VLT2LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setGradientFill (juce::ColourGradient (comboTopColour, 0.0f, 0.0f, comboBottomColour, 0.0f, (float) height, false));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 14.0f);

    const bool open = box.isPopupActive();
    const auto* svg = open ? openArrowSvg : closedArrowSvg;
    const auto svgSize = open ? sizeof (openArrowSvg) - 1 : sizeof (closedArrowSvg) - 1;
    comboArrowImage = juce::Drawable::createFromImageData (svg, svgSize);

    if (comboArrowImage != nullptr)
        comboArrowImage->drawWithin (g, { (float) width - 20.0f, 0.0f, 11.0f, (float) height },
                                     juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize, 1.0f);
}

void VLT2LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (17, 1, box.getWidth() - 30, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void VLT2LookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos,
                                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                        juce::Slider& slider)
{
    const auto x = (float) xi, y = (float) yi, width = (float) wi, height = (float) hi;
    const auto ownStyle = slider.getSliderStyle();

    if (ownStyle == Style::LinearBar || ownStyle == Style::LinearBarVertical)
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));

        if (ownStyle == Style::LinearBar)
            g.fillRect (juce::Rectangle<float> (x, y + 0.5f, sliderPos - x, height - 1.0f));
        else
            g.fillRect (juce::Rectangle<float> (x + 0.5f, sliderPos, width - 1.0f, y + height - sliderPos));

        return;
    }

    const bool twoValue = style == Style::TwoValueHorizontal || style == Style::TwoValueVertical;
    const bool threeValue = style == Style::ThreeValueHorizontal || style == Style::ThreeValueVertical;
    const bool horizontal = ownStyle == Style::LinearHorizontal || ownStyle == Style::TwoValueHorizontal
                         || ownStyle == Style::ThreeValueHorizontal;
    const auto cx = x + width / 2.0f, cy = y + height / 2.0f;

    const juce::Point<float> trackStart = horizontal ? juce::Point<float> (x, cy) : juce::Point<float> (cx, y + height);
    const juce::Point<float> trackEnd = horizontal ? juce::Point<float> (x + width, cy) : juce::Point<float> (cx, y);
    const auto pointAt = [&] (float pos) { return horizontal ? juce::Point<float> (pos, cy) : juce::Point<float> (cx, pos); };

    const juce::PathStrokeType stroke (3.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path background;
    background.startNewSubPath (trackStart);
    background.lineTo (trackEnd);

    const auto top = background.getBounds().getY();
    g.setGradientFill (juce::ColourGradient (getColour (164), 0.0f, top - 1.8f, getColour (165), 0.0f, top + 1.8f, false));
    g.strokePath (background, stroke);

    juce::Path valueTrack;
    valueTrack.startNewSubPath ((twoValue || threeValue) ? pointAt (minSliderPos) : trackStart);
    valueTrack.lineTo (twoValue ? pointAt (maxSliderPos) : pointAt (sliderPos));
    g.strokePath (valueTrack, stroke);

    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);

    if (! twoValue)
    {
        g.setColour (thumbColour);
        g.fillEllipse (juce::Rectangle<float> (19.0f, 19.0f).withCentre (pointAt (sliderPos)));
    }

    if (twoValue || threeValue)
    {
        const auto sr = juce::jmin (3.6f, 0.4f * (horizontal ? height : width));

        if (horizontal)
        {
            drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, cy - 7.2f), 7.2f, thumbColour, 2);
            drawPointer (g, maxSliderPos - 3.6f, juce::jmin (y + height - 7.2f, cy), 7.2f, thumbColour, 4);
        }
        else
        {
            drawPointer (g, juce::jmax (0.0f, cx - 7.2f), minSliderPos - 3.6f, 7.2f, thumbColour, 1);
            drawPointer (g, juce::jmin (x + width - 7.2f, cx), maxSliderPos - sr, 7.2f, thumbColour, 3);
        }
    }
}
