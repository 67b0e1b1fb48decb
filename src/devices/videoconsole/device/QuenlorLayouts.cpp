#include "devices/videoconsole/device/QuenlorLayouts.h"

#include "devices/videoconsole/model/PeerXml.h"
#include "devices/videoconsole/model/TextForms.h"

#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace
{
    bool isNamed (const pugi::xml_node& node, const char* name)
    {
        return node.type() == pugi::node_element && std::strcmp (node.name(), name) == 0;
    }

    // "%f" in every locale: six decimals, a decimal point.
    juce::String sixDecimals (float value)
    {
        char buffer[64];
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), (double) value, std::chars_format::fixed, 6);
        return juce::String (buffer, (size_t) (result.ptr - buffer));
    }

    QuenlorLayouts::LayoutRectangle readRectangle (const pugi::xml_node& element)
    {
        QuenlorLayouts::LayoutRectangle r;

        const auto number = [&] (const char* name, int& target) {
            if (const auto a = element.attribute (name))
                target = parseLeadingInt (a.value());
        };

        if (element.attribute ("name"))
            r.name = PeerXml::attribute (element, "name");

        number ("left", r.left);
        number ("top", r.top);
        number ("cropL", r.cropL);
        number ("cropR", r.cropR);
        number ("cropT", r.cropT);
        number ("cropB", r.cropB);

        if (const auto a = element.attribute ("scale"))
            r.scale = (float) parseLeadingInt (a.value()) / 100.0f;

        number ("height", r.height);

        if (element.attribute ("iconColour"))
            r.iconColour = QuenlorLayouts::colourOfName (PeerXml::attribute (element, "iconColour"));

        return r;
    }
}

void QuenlorLayouts::parseLayouts (const juce::String& text)
{
    groups.clear();
    pugi::xml_document document;

    if (! PeerXml::parse (document, text))
        return;

    for (const auto& groupElement : document.document_element().children())
    {
        if (! isNamed (groupElement, "LayoutGroup"))
            continue;

        LayoutGroup group;
        group.name = PeerXml::attribute (groupElement, "name");

        for (const auto& layoutElement : groupElement.children())
        {
            if (! isNamed (layoutElement, "Layout"))
                continue;

            Layout layout;

            for (const auto& rectangleElement : layoutElement.children())
                if (isNamed (rectangleElement, "Rectangle"))
                    layout.rectangles.push_back (readRectangle (rectangleElement));

            writeLayoutIcon (layout);
            group.layouts.push_back (std::move (layout));
        }

        groups.push_back (std::move (group));
    }
}

void QuenlorLayouts::writeLayoutIcon (Layout& layout)
{
    // A stream grows geometrically; a String appended to is copied whole on every append.
    juce::MemoryOutputStream svg;
    svg << "<svg width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\" fill=\"black\" "
           "xmlns=\"http://www.w3.org/2000/svg\">\r\n";

    for (const auto& r : layout.rectangles)
    {
        // The console's crops may be any int: their differences are taken in 64 bits, where
        // they cannot overflow, and the shown edges are clipped to the frame.
        const auto left = (float) r.left, top = (float) r.top;
        const auto width = (float) ((juce::int64) r.cropR - r.cropL) * r.scale;
        const auto height = r.height != -1 ? (float) r.height : (float) ((juce::int64) r.cropB - r.cropT) * r.scale;
        const auto right = std::min (left + width, 1920.0f);
        const auto bottom = std::min (top + height, 1080.0f);

        // The colour goes into this line only: the lines before hold their own already, and
        // no colour text holds the placeholder, so the icon is the same as replacing over the
        // whole text, without reading the whole text again for every rectangle.
        juce::String line;
        line << "<rect x=\"" << sixDecimals (std::min (right, left)) << "\" y=\"" << sixDecimals (std::min (bottom, top))
             << "\" width=\"" << sixDecimals (std::max (right - left, 0.0f)) << "\" height=\""
             << sixDecimals (std::max (bottom - top, 0.0f)) << "\" stroke=\"<COLOUR>\" stroke-width=\"50\"/>\r\n";

        svg << line.replace ("<COLOUR>", r.iconColour);
    }

    svg << "</svg>\r\n";
    layout.iconSvg = svg.toUTF8();
}

juce::String QuenlorLayouts::colourOfName (const juce::String& name)
{
    static const std::array<std::pair<const char*, const char*>, 11> colours { {
        { "grey50", "#7F7F7F" },
        { "magenta", "#FF00FF" },
        { "zorvGreen", "#1BBD71" },
        { "cyan", "#00FFFF" },
        { "zorvYellow", "#FFDF37" },
        { "red", "#FF0000" },
        { "green", "#00FF00" },
        { "blue", "#0000FF" },
        { "orange", "#FFB800" },
        { "white", "#FFFFFF" },
        { "black", "#000000" },
    } };

    for (const auto& [n, c] : colours)
        if (name == n)
            return c;

    return "#FFFFFF";
}
