// The console's layout catalogue: parsing, the icons' exact SVG text, and a picture of the
// simulated console's icons to look at.

#include "devices/videoconsole/device/QuenlorLayouts.h"
#include "peers/SimulatedVideoConsole.h"
#include "support/DecimalCommaLocale.h"
#include "support/Snapshot.h"
#include "support/WorkCost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace
{
    const juce::String header ("<svg width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\" fill=\"black\" "
                               "xmlns=\"http://www.w3.org/2000/svg\">\r\n");
    const juce::String footer ("</svg>\r\n");

    juce::String rect (const char* x, const char* y, const char* w, const char* h, const char* colour)
    {
        return juce::String ("<rect x=\"") + x + "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h + "\" stroke=\"" + colour
             + "\" stroke-width=\"50\"/>\r\n";
    }

    juce::String iconOf (const juce::String& rectangleAttributes)
    {
        QuenlorLayouts layouts;
        layouts.parseLayouts ("<Root><LayoutGroup><Layout><Rectangle " + rectangleAttributes + "/></Layout></LayoutGroup></Root>");
        return layouts.groups.size() == 1 && layouts.groups[0].layouts.size() == 1 ? layouts.groups[0].layouts[0].iconSvg : juce::String();
    }
}

TEST (PipLayoutIcons, RectanglesBecomeGoldenSvgLines)
{
    struct Case
    {
        const char* attributes;
        juce::String svg;
    };

    const Case cases[] {
        { "left=\"1440\" top=\"60\" scale=\"25\"", header + rect ("1440.000000", "60.000000", "480.000000", "270.000000", "#FFFFFF") + footer },
        // An explicit height is not scaled; the width is.
        { "height=\"300\" scale=\"50\"", header + rect ("0.000000", "0.000000", "960.000000", "300.000000", "#FFFFFF") + footer },
        // Only the right and bottom edges are clipped.
        { "left=\"2000\"", header + rect ("1920.000000", "0.000000", "0.000000", "1080.000000", "#FFFFFF") + footer },
        { "left=\"-100\" top=\"-50\" scale=\"10\"", header + rect ("-100.000000", "-50.000000", "192.000000", "108.000000", "#FFFFFF") + footer },
        { "cropL=\"480\" cropR=\"1440\" cropT=\"270\" cropB=\"810\" scale=\"12.5\" iconColour=\"zorvYellow\"",
          header + rect ("0.000000", "0.000000", "115.199997", "64.799995", "#FFDF37") + footer },
        { "left=\"abc\" top=\"12.9\" iconColour=\"Magenta\"", header + rect ("0.000000", "12.000000", "1920.000000", "1068.000000", "#FFFFFF") + footer },
    };

    for (const auto& c : cases)
        EXPECT_EQ (iconOf (c.attributes), c.svg) << c.attributes;

    // Crops at the ends of the number range are measured without overflow and clipped to
    // the frame like any other.
    const Case extremes[] {
        { "cropR=\"2147483647\" cropL=\"-1\"", header + rect ("0.000000", "0.000000", "1920.000000", "1080.000000", "#FFFFFF") + footer },
        { "cropL=\"2147483647\" cropR=\"-2147483648\" cropT=\"2147483647\" cropB=\"-2147483648\"",
          header + rect ("-4294967296.000000", "-4294967296.000000", "0.000000", "0.000000", "#FFFFFF") + footer },
        { "left=\"2147483647\" top=\"-2147483648\" cropB=\"2147483647\" cropT=\"-1\"",
          header + rect ("1920.000000", "-2147483648.000000", "0.000000", "2147483648.000000", "#FFFFFF") + footer },
    };

    for (const auto& c : extremes)
        EXPECT_EQ (iconOf (c.attributes), c.svg) << c.attributes;

    // Every locale writes a decimal point.
    testsupport::DecimalCommaLocale comma;
    EXPECT_EQ (iconOf ("left=\"1440\" top=\"60\" scale=\"25\""), cases[0].svg);
}

TEST (PipLayoutIcons, ALargeLayoutGivesEachRectangleItsOwnColourLineByLineAndParsesQuickly)
{
    // Rectangles that differ in place, size and colour, as a console's catalogue holds them.
    const std::array<std::pair<const char*, const char*>, 12> colours { { { "grey50", "#7F7F7F" }, { "magenta", "#FF00FF" }, { "zorvGreen", "#1BBD71" }, { "cyan", "#00FFFF" }, { "zorvYellow", "#FFDF37" }, { "red", "#FF0000" }, { "green", "#00FF00" }, { "blue", "#0000FF" }, { "orange", "#FFB800" }, { "white", "#FFFFFF" }, { "black", "#000000" }, { "unknown", "#FFFFFF" } } };

    const auto catalogue = [&] (int count, juce::String* expectedIcon) {
        juce::MemoryOutputStream xml;
        xml << "<Root><LayoutGroup name=\"Big\"><Layout>";

        if (expectedIcon != nullptr)
            *expectedIcon = header;

        for (int i = 0; i < count; ++i)
        {
            const auto& [name, colour] = colours[(size_t) i % colours.size()];
            const auto left = (i * 37) % 1900, top = (i * 11) % 1000;
            xml << "<Rectangle left=\"" << left << "\" top=\"" << top << "\" scale=\"10\" iconColour=\"" << name << "\"/>";

            if (expectedIcon != nullptr)
            {
                const auto right = juce::jmin (left + 192, 1920), bottom = juce::jmin (top + 108, 1080);
                *expectedIcon += rect ((juce::String (left) + ".000000").toRawUTF8(), (juce::String (top) + ".000000").toRawUTF8(),
                                       (juce::String (right - left) + ".000000").toRawUTF8(),
                                       (juce::String (bottom - top) + ".000000").toRawUTF8(), colour);
            }
        }

        xml << "</Layout></LayoutGroup></Root>";

        if (expectedIcon != nullptr)
            *expectedIcon += footer;

        return xml.toString();
    };

    juce::String expected;
    QuenlorLayouts layouts;
    layouts.parseLayouts (catalogue (300, &expected));
    ASSERT_EQ (layouts.groups.size(), 1u);
    ASSERT_EQ (layouts.groups[0].layouts.size(), 1u);
    EXPECT_EQ (layouts.groups[0].layouts[0].rectangles.size(), 300u);
    EXPECT_EQ (layouts.groups[0].layouts[0].iconSvg, expected);

    // A reply of 4,000 rectangles (about 48 KB) is parsed at every handshake on the message
    // thread: in the processor time of the thread that parses it, best of three, so neither a
    // busy machine nor a slow one decides it. It costs as much per rectangle as a reply of 400.
    const auto parseCost = [&] (const juce::String& reply) {
        auto best = 1.0e9;

        for (int round = 0; round < 3; ++round)
        {
            const auto started = testsupport::workcost::threadMilliseconds();
            layouts.parseLayouts (reply);
            best = juce::jmin (best, testsupport::workcost::threadMilliseconds() - started);
        }

        return best;
    };

    const auto small = parseCost (catalogue (400, nullptr));
    const auto big = parseCost (catalogue (4000, nullptr));
    EXPECT_EQ (layouts.groups[0].layouts[0].rectangles.size(), 4000u);
    EXPECT_LT (big, testsupport::scaledBudgetMs (50.0));
    EXPECT_LT (big, 20.0 * std::max (small, 1.0)) << small << " ms for 400 rectangles";
}

TEST (PipLayoutIcons, ColourNamesAreExact)
{
    for (const auto& [name, colour] : { std::pair { "grey50", "#7F7F7F" }, { "magenta", "#FF00FF" }, { "zorvGreen", "#1BBD71" }, { "cyan", "#00FFFF" }, { "zorvYellow", "#FFDF37" }, { "red", "#FF0000" }, { "green", "#00FF00" }, { "blue", "#0000FF" }, { "orange", "#FFB800" }, { "white", "#FFFFFF" }, { "black", "#000000" }, { "Red", "#FFFFFF" }, { "", "#FFFFFF" } })
        EXPECT_EQ (QuenlorLayouts::colourOfName (name), colour) << name;
}

TEST (PipLayoutCatalogue, GroupsLayoutsAndRectanglesAreReadWhereTheyStand)
{
    QuenlorLayouts layouts;
    layouts.parseLayouts (R"(<Catalogue>
        <Layout><Rectangle left="5"/></Layout>
        <LayoutGroup name="One"><Layout/><Other><Layout><Rectangle/></Layout></Other>
            <Layout><Rectangle name="A" left="1" top="2" cropL="3" cropT="4" cropR="5" cropB="6" height="7" scale="8" iconColour="red"/><Note/><Rectangle/></Layout>
        </LayoutGroup>
        <Something/>
        <LayoutGroup/>
    </Catalogue>)");

    ASSERT_EQ (layouts.groups.size(), 2u);
    EXPECT_EQ (layouts.groups[0].name, "One");
    ASSERT_EQ (layouts.groups[0].layouts.size(), 2u);
    EXPECT_TRUE (layouts.groups[0].layouts[0].rectangles.empty());
    EXPECT_EQ (layouts.groups[0].layouts[0].iconSvg, header + footer) << "a layout without rectangles keeps its empty icon";

    const auto& r = layouts.groups[0].layouts[1].rectangles;
    ASSERT_EQ (r.size(), 2u);
    EXPECT_EQ (r[0].name, "A");
    EXPECT_EQ ((std::array<int, 7> { r[0].left, r[0].top, r[0].cropL, r[0].cropT, r[0].cropR, r[0].cropB, r[0].height }),
               (std::array<int, 7> { 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_FLOAT_EQ (r[0].scale, 0.08f);
    EXPECT_EQ (r[0].iconColour, "#FF0000");
    EXPECT_EQ (r[1].cropR, 1920);
    EXPECT_EQ (r[1].height, -1);
    EXPECT_FLOAT_EQ (r[1].scale, 1.0f);
    EXPECT_EQ (layouts.groups[1].name, "");
    EXPECT_TRUE (layouts.groups[1].layouts.empty());

    // A second text replaces everything, even when it is not well-formed.
    layouts.parseLayouts ("<Catalogue><LayoutGroup>");
    EXPECT_TRUE (layouts.groups.empty());
}

TEST (PipLayoutCatalogue, DeeplyNestedTextIsRefusedWithoutRecursion)
{
    // Built in one piece: appending to a juce::String copies it whole every time.
    const auto deep = "<a><LayoutGroup>" + juce::String::repeatedString ("<b>", 200000);

    QuenlorLayouts layouts;
    layouts.parseLayouts (deep);
    EXPECT_TRUE (layouts.groups.empty());
}

TEST (PipLayoutCatalogue, SimulatedConsoleIconsRenderToAPicture)
{
    QuenlorLayouts layouts;
    layouts.parseLayouts (peers::SimulatedVideoConsole::defaultLayoutsXml());
    ASSERT_FALSE (layouts.groups.empty());

    std::vector<const QuenlorLayouts::Layout*> all;

    for (const auto& g : layouts.groups)
        for (const auto& l : g.layouts)
            all.push_back (&l);

    constexpr int w = 192, h = 108, gap = 8;
    juce::Image image (juce::Image::ARGB, gap + (int) all.size() * (w + gap), h + 2 * gap, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff404040));

    for (size_t i = 0; i < all.size(); ++i)
    {
        const auto xml = juce::parseXML (all[i]->iconSvg);
        ASSERT_NE (xml, nullptr) << all[i]->iconSvg;
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        drawable->drawWithin (g, juce::Rectangle<float> ((float) (gap + (int) i * (w + gap)), (float) gap, (float) w, (float) h),
                              juce::RectanglePlacement::stretchToFit, 1.0f);
    }

    const auto file = testsupport::writePng (image, "videoconsole-layout-icons.png");
    EXPECT_TRUE (file.existsAsFile());
}
