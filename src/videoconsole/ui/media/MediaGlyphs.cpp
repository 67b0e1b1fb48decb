#include "videoconsole/ui/media/MediaGlyphs.h"

namespace MediaGlyphs
{
    static std::unique_ptr<juce::Drawable> mediaGlyphFromSvg (const char* svg)
    {
        if (auto xml = juce::parseXML (juce::String (svg)))
            return juce::Drawable::createFromSVG (*xml);

        jassertfalse;
        return nullptr;
    }

    std::unique_ptr<juce::Drawable> memoryCard()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="15" height="12" viewBox="0 0 15 12">
<path d="M3 0h12v12H0V3z" fill="#1FD6EF"/><path d="M5 1.5v3M7.5 1.5v3M10 1.5v3M12.5 1.5v3" stroke="#000" stroke-width="1"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> waveform()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="94" height="53" viewBox="0 0 94 53">
<path d="M2 26.5h6M11 18v17M17 8v37M23 14v25M29 22v9M35 4v45M41 12v29M47 19v15M53 6v41M59 15v23M65 21v11M71 10v33M77 17v19M83 23v7M89 26.5h3" stroke="#B946FF" stroke-width="3" stroke-linecap="round" fill="none"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> picture()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="25" viewBox="0 0 35 25">
<rect x="0.5" y="0.5" width="34" height="24" rx="2" fill="#CE40B7" stroke="#000"/><path d="M4 21l8-9 6 6 5-4 8 7z" fill="#000"/><circle cx="25" cy="7" r="3" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> dustbin()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="16" viewBox="0 0 13 16">
<path d="M4.5 0h4v1.5H13V3H0V1.5h4.5zM1.5 4h10l-1 12h-8z" fill="#FB4C41"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> magnifier()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="11" viewBox="0 0 10 11">
<circle cx="4.2" cy="4.2" r="3.4" fill="none" stroke="#D4D4D8" stroke-width="1.4"/><path d="M6.7 6.9L9.4 10.4" stroke="#D4D4D8" stroke-width="1.4" stroke-linecap="round"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> funnel()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="11" viewBox="0 0 12 11">
<path d="M0 0h12L7.3 5.5V11L4.7 9.5V5.5z" fill="#FFF"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> cross()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="7" viewBox="0 0 8 7">
<path d="M1 0.5l6 6M7 0.5l-6 6" stroke="#FFF" stroke-width="1.3" stroke-linecap="round"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> tick()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="7" viewBox="0 0 9 7">
<path d="M0.8 3.6l2.6 2.6L8.2 0.8" stroke="#1FEF81" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" fill="none"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> clapper()
    {
        return mediaGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path d="M0 5h26v12H0z" fill="#000"/><path d="M0 0h26v4H0z" fill="#000"/><path d="M4 0l3 4M11 0l3 4M18 0l3 4" stroke="#FFF" stroke-width="1.2"/></svg>)");
    }
}
