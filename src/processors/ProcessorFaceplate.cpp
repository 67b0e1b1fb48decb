#include "processors/ProcessorFaceplate.h"

#include "ui/toolkit/theme/ColourTheme.h"

#include <initializer_list>
#include <utility>

namespace
{
    std::unique_ptr<juce::Drawable> drawableFromSvg (const juce::String& svg)
    {
        auto xml = juce::XmlDocument::parse (svg);
        jassert (xml != nullptr);
        return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
    }

    // Our own artwork: a ring open at the top with a bar through it.
    const char* powerGlyphSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 27 26" width="27" height="26">)"
        R"(<path d="M8.2 5.2 A10 10 0 1 0 18.8 5.2" fill="none" stroke="#000000" stroke-width="3" stroke-linecap="round"/>)"
        R"(<path d="M13.5 2 L13.5 12.5" fill="none" stroke="#000000" stroke-width="3" stroke-linecap="round"/></svg>)";

    // Our APHEX word mark: five block letters on a 136 x 16 box.
    const char* wordmarkSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 136 16" width="136" height="16"><g fill="#C2D500">)"
        R"(<path d="M0 16 L9 0 H15 L24 16 H18.5 L16.6 12.4 H7.4 L5.5 16 Z M9.2 8.9 H14.8 L12 3.6 Z"/>)"
        R"(<path d="M29 0 H44 C49.5 0 51 2.4 51 5.4 C51 8.4 49.5 10.8 44 10.8 H34.4 V16 H29 Z M34.4 3.6 V7.2 H43.6 C45.2 7.2 45.8 6.5 45.8 5.4 C45.8 4.3 45.2 3.6 43.6 3.6 Z"/>)"
        R"(<path d="M56 0 H61.4 V6.2 H73.6 V0 H79 V16 H73.6 V9.8 H61.4 V16 H56 Z"/>)"
        R"(<path d="M84 0 H104 V3.6 H89.4 V6.2 H102 V9.8 H89.4 V12.4 H104 V16 H84 Z"/>)"
        R"(<path d="M108 0 H114.6 L121 5.6 L127.4 0 H134 L124.4 8 L134 16 H127.4 L121 10.4 L114.6 16 H108 L117.6 8 Z"/>)"
        R"(</g></svg>)";

    void fillWithGradient (juce::Graphics& g, const juce::Path& path, bool vertical, std::initializer_list<std::pair<double, juce::uint32>> stops)
    {
        const auto b = path.getBounds();
        juce::ColourGradient gradient;
        gradient.point1 = b.getTopLeft();
        gradient.point2 = vertical ? b.getBottomLeft() : b.getTopRight();
        gradient.isRadial = false;

        for (const auto& [position, argb] : stops)
            gradient.addColour (position, juce::Colour (argb));

        g.setGradientFill (gradient);
        g.fillPath (path);
    }

    /** A 16-pixel bar from one height to another joined to a 16-pixel disc centred at `circleCentreY`. */
    void addBolt (juce::Path& path, float x, float barTop, float barBottom, float circleCentreY)
    {
        path.addLineSegment ({ x, barTop, x, barBottom }, 16.0f);
        path.addEllipse (x - 8.0f, circleCentreY - 8.0f, 16.0f, 16.0f);
    }

    constexpr float railLength = 314.0f;
    constexpr int bottomMargin = 32;
    constexpr int logoWidth = 158, logoHeight = 33;
    constexpr int graphHeight = 237, graphBottomMargin = 15, graphWidth = 235;
    constexpr int rightColumnLeftMargin = 11;
}

std::unique_ptr<juce::Drawable> ProcessorArtwork::makePowerGlyph()
{
    return drawableFromSvg (powerGlyphSvg);
}

std::unique_ptr<juce::Drawable> ProcessorArtwork::makePowerLamp (bool on)
{
    return drawableFromSvg (juce::String (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 33 33" width="33" height="33">)"
                                          R"(<circle cx="16.5" cy="16.5" r="15.8" fill=")")
                            + (on ? "#B7E23B" : "#262626") + R"("/></svg>)");
}

std::unique_ptr<juce::Drawable> ProcessorArtwork::makeAphexWordmark()
{
    return drawableFromSvg (wordmarkSvg);
}

//==============================================================================
ProcessorFaceplate::ProcessorFaceplate() : logo (ProcessorArtwork::makeAphexWordmark())
{
}

void ProcessorFaceplate::layOut (int width, int height, int bandTop)
{
    band = { 0, bandTop, width, bandHeight };
    body = { 0, bandTop + bandHeight, width, juce::jmax (0, height - bandTop - bandHeight - bottomMargin) };

    auto rest = body;
    auto left = rest.removeFromLeft (graphColumnWidth);
    const auto leftWidth = left.getWidth();
    powerColumn = rest.removeFromLeft (powerColumnWidth);
    rest.removeFromLeft (rightColumnLeftMargin);
    rightColumn = rest;

    logoArea = { leftWidth / 2 - logoWidth / 2, body.getY(), logoWidth, logoHeight };

    left.removeFromBottom (graphBottomMargin);
    // 235 wide in a full column.
    graphArea = left.removeFromBottom (graphHeight).reduced ((leftWidth - (graphWidth - 1)) / 2, 0);

    const auto top = (float) bandTop;
    const auto bodyTop = (float) body.getY();
    const auto bodyBottom = (float) body.getBottom();
    const auto leftRailX = (float) graphColumnWidth;
    const auto rightRailX = (float) (graphColumnWidth + powerColumnWidth);

    leftRail.clear();
    leftRail.addLineSegment ({ leftRailX, top, leftRailX, top + railLength }, 16.0f);
    rightRail.clear();
    rightRail.addLineSegment ({ rightRailX, top, rightRailX, top + railLength }, 16.0f);

    leftTopBolt.clear();
    addBolt (leftTopBolt, 483.0f, top, bodyTop, bodyTop);
    rightTopBolt.clear();
    addBolt (rightTopBolt, 671.0f, top, bodyTop, bodyTop);
    bottomBolts.clear();
    addBolt (bottomBolts, 483.0f, bodyBottom, bodyBottom + 8.0f, bodyBottom);
    addBolt (bottomBolts, 671.0f, bodyBottom, bodyBottom + 8.0f, bodyBottom);
}

void ProcessorFaceplate::paint (juce::Graphics& g, juce::Rectangle<int> wholeArea) const
{
    const auto whole = wholeArea.toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2d2d2du), 0.0f, whole.getY(), juce::Colour (0xff424242u), 0.0f,
                                             whole.getBottom(), false));
    g.fillRoundedRectangle (whole, 8.0f);

    g.setColour (juce::Colour (0xffd4d7d6u));
    g.fillRect (body);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xfff5f5f5u), 0.0f, (float) band.getY(), juce::Colour (0xffd4d7d6u), 0.0f,
                                             (float) band.getBottom(), false));
    g.fillRect (band);

    for (const auto* rail : { &leftRail, &rightRail })
        fillWithGradient (g, *rail, false, { { 0.0, 0xffd4d7d6u }, { 0.66, 0xffd9dcdcu }, { 1.0, 0xffb8bbbau } });

    for (const auto* bolt : { &leftTopBolt, &rightTopBolt })
        fillWithGradient (g, *bolt, true, { { 0.0, 0xffd4d7d6u }, { 0.33, 0xffcfd2d1u }, { 0.42, 0xffcdd0cfu }, { 0.8, 0xff8f9291u }, { 1.0, 0xff8f9291u } });

    fillWithGradient (g, bottomBolts, true, { { 0.0, 0xff8f9291u }, { 0.5, 0xffcdd0cfu }, { 0.6, 0xffcfd2d1u }, { 0.8, 0xffd4d7d6u }, { 1.0, 0xffd4d7d6u } });

    g.setColour (juce::Colour (0xff262813u));
    g.fillRoundedRectangle (logoArea.toFloat(), 13.0f);

    if (logo != nullptr)
        logo->drawWithin (g, logoArea.reduced ((logoArea.getWidth() - 136) / 2, (logoArea.getHeight() - 15) / 2).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (0));
    g.fillRoundedRectangle (graphArea.toFloat(), 7.0f);
}
