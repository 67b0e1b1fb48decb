#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include "ui/toolkit/theme/ColourTheme.h"

#include <cmath>

namespace
{
    using Style = juce::Slider::SliderStyle;

    void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness,
                     juce::PathStrokeType::EndCapStyle ends)
    {
        juce::Path p;
        p.startNewSubPath (from);
        p.lineTo (to);
        g.strokePath (p, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, ends));
    }
}

//==============================================================================
void PlektraLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos,
                                           float, float, juce::Slider::SliderStyle, juce::Slider&)
{
    const auto x = (float) xi, y = (float) yi, width = (float) wi, height = (float) hi;
    const auto ym = y + 0.291f * height;

    juce::Path markers;
    markers.addTriangle (x + 7.0f, ym, x, ym + 3.5f, x, ym - 3.5f);
    markers.addTriangle (x + width - 7.0f, ym, x + width, ym - 3.5f, x + width, ym + 3.5f);
    g.setColour (getColour (1));
    g.fillPath (markers);

    g.setColour (getColour (0));
    g.fillRoundedRectangle (x + width / 2.0f - 3.0f, y, 6.0f, height, 3.0f);

    g.setColour (getColour (1));
    g.fillRoundedRectangle (x + width / 2.0f - 9.5f, sliderPos - 2.5f, 19.0f, 5.0f, 2.5f);
}

//==============================================================================
MixStripLookAndFeel::MixStripLookAndFeel (Property<float>& marker, Property<bool>& fill)
    : markerPosition (marker), fillEnabled (fill)
{
}

void MixStripLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos,
                                            float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto y = (float) yi, height = (float) hi;
    const auto cx = (float) xi + (float) wi / 2.0f;

    g.setColour (getColour (129));
    g.fillRoundedRectangle (cx - 7.0f, y, 14.0f, height, 6.0f);

    const auto m = (y + height) - height * markerPosition.get();

    if (fillEnabled.get())
    {
        g.setColour (juce::Colour (0xff00a3ff));
        g.fillRect (cx - 7.0f, juce::jmin (sliderPos, m), 14.0f, std::abs (sliderPos - m));
    }

    g.setColour (juce::Colour (0xff949494));
    g.fillRoundedRectangle (cx - 10.0f, m - 1.0f, 20.0f, 2.0f, 3.0f);

    const auto t = (float) getSliderThumbRadius (slider);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (cx - 13.5f, sliderPos - t / 2.0f, 27.0f, t, 3.0f);
}

//==============================================================================
ColorsSliderLookAndFeel::ColorsSliderLookAndFeel()
{
    setSelectedIndex (-1);
}

void ColorsSliderLookAndFeel::setSelectedIndex (int index)
{
    selectedIndex = index;
    colours.clear();

    if (index >= 0 && index <= 6)
    {
        colourCount = 13;
        colours.push_back (juce::Colour ((*table)[(size_t) (index % 4)]));
    }
    else
    {
        colourCount = 12;
    }

    for (size_t i = 4; i < 16; ++i)
        colours.push_back (juce::Colour ((*table)[i]));
}

void ColorsSliderLookAndFeel::useAllThemeColours()
{
    colours.clear();

    const auto* accents = getFourColourTable();
    colours.insert (colours.end(), accents, accents + numFourColours);

    const auto* channels = getChannelColourTable();
    colours.insert (colours.end(), channels, channels + numChannelColours);

    colourCount = 16;
}

juce::Colour ColorsSliderLookAndFeel::getColourAt (float value) const
{
    if (colours.empty())
        return {};

    if (std::isnan (value))
        value = 0.0f;

    const auto last = (int) colours.size() - 1;
    const auto clamped = juce::jlimit (0.0f, (float) juce::jmin (colourCount - 1, last), value);
    return colours[(size_t) juce::jmin ((int) clamped, last)];
}

int ColorsSliderLookAndFeel::getIndexOfColour (juce::Colour colour) const
{
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == colour)
            return (int) i;

    return 0;
}

void ColorsSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos,
                                                float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto ownStyle = slider.getSliderStyle();

    if (ownStyle == Style::LinearBar || ownStyle == Style::LinearBarVertical
        || style == Style::TwoValueHorizontal || style == Style::TwoValueVertical
        || style == Style::ThreeValueHorizontal || style == Style::ThreeValueVertical)
        return;

    const auto n = juce::jmin (colourCount, (int) colours.size());

    if (n <= 0)
        return;

    const auto x = (float) xi, width = (float) wi;
    const auto s = width / (float) n;
    const auto cy = (float) yi + (float) hi / 2.0f;

    for (int i = 0; i < n; ++i)
    {
        g.setColour (colours[(size_t) i]);
        strokeLine (g, { x + (float) i * s, cy }, { x + (float) i * s + s, cy }, 5.0f, juce::PathStrokeType::butt);

        // Rounded outer ends of the row.
        if (i == 0)
            strokeLine (g, { x, cy }, { x + 1.0f, cy }, 4.0f, juce::PathStrokeType::rounded);

        if (i == n - 1)
            strokeLine (g, { x + width, cy }, { x + width - 1.0f, cy }, 4.0f, juce::PathStrokeType::rounded);
    }

    const bool horizontal = ownStyle == Style::LinearHorizontal || ownStyle == Style::LinearBar
                         || ownStyle == Style::TwoValueHorizontal || ownStyle == Style::ThreeValueHorizontal;

    const auto tx = horizontal ? (sliderPos < 17.0f ? 17.0f : juce::jmin (x + width - 7.0f, sliderPos)) : x + width / 2.0f;
    const auto ty = horizontal ? cy : sliderPos;

    const auto k = (int) ((sliderPos - 10.0f) / s);
    const auto thumbColour = k >= n ? colours[(size_t) n - 1] : (k < 0 ? colours.front() : colours[(size_t) k]);

    g.setColour (thumbColour);
    g.fillEllipse (tx - 9.5f, ty - 9.5f, 19.0f, 19.0f);
}

//==============================================================================
void BrightnessConfigLookAndFeel::drawLinearSlider (juce::Graphics& g, int xi, int yi, int wi, int hi, float sliderPos,
                                                    float minSliderPos, float maxSliderPos,
                                                    juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto ownStyle = slider.getSliderStyle();

    if (ownStyle == Style::LinearVertical || ownStyle == Style::LinearBar || ownStyle == Style::LinearBarVertical
        || ownStyle == Style::TwoValueVertical || ownStyle == Style::ThreeValueHorizontal
        || ownStyle == Style::ThreeValueVertical)
        return;

    const auto x = (float) xi, width = (float) wi;
    const auto cy = (float) yi + (float) hi / 2.0f;
    const bool twoValue = style == Style::TwoValueHorizontal;

    g.setColour (getColour (166));
    strokeLine (g, { x, cy }, { x + width, cy }, 4.0f, juce::PathStrokeType::rounded);

    g.setColour (getColour (1));

    if (twoValue)
        strokeLine (g, { minSliderPos, cy }, { maxSliderPos, cy }, 4.0f, juce::PathStrokeType::rounded);
    else
        strokeLine (g, { x, cy }, { sliderPos, cy }, 4.0f, juce::PathStrokeType::rounded);

    const auto drawThumb = [&] (float tx) {
        g.setColour (getColour (170));
        g.fillEllipse (tx - 11.0f, cy - 11.0f, 22.0f, 22.0f);

        juce::ColourGradient gradient (getColour (1), tx - 10.0f, 0.0f, getColour (1), tx + 10.0f, 0.0f, false);
        gradient.addColour (0.5, getColour (169));
        g.setGradientFill (gradient);
        g.fillEllipse (tx - 10.0f, cy - 10.0f, 20.0f, 20.0f);
    };

    if (twoValue)
    {
        drawThumb (minSliderPos);
        drawThumb (maxSliderPos);
    }
    else
    {
        drawThumb (sliderPos);
    }
}
