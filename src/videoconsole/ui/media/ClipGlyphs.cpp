#include "videoconsole/ui/media/ClipGlyphs.h"

namespace ClipGlyphs
{
    static std::unique_ptr<juce::Drawable> clipGlyphFromSvg (const char* svg)
    {
        if (auto xml = juce::parseXML (juce::String (svg)))
            if (auto d = juce::Drawable::createFromSVG (*xml))
                return d;

        // The texts are ours and fixed: a parse failure is a fault of this file.
        jassertfalse;
        return std::make_unique<juce::DrawableComposite>();
    }

    std::unique_ptr<juce::Drawable> clip()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="17" viewBox="0 0 26 17">
<path d="M1 6h24v10H1z" fill="none" stroke="#000" stroke-width="1.6"/><path d="M0.6 1.2l23.6-1 .3 4-23.6 1z" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> toggle()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="62" height="52" viewBox="0 0 62 52">
<rect x="2" y="14" width="58" height="24" rx="12" fill="none" stroke="#000" stroke-width="3"/><circle cx="46" cy="26" r="8" fill="#000"/>
<path d="M8 4h12M8 48h12" stroke="#000" stroke-width="3" stroke-linecap="round"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> hold()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="19" viewBox="0 0 20 19">
<path d="M10 1v10M6 7l4 4 4-4" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
<rect x="1" y="14" width="18" height="4" rx="1" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> oneShot()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="44" height="47" viewBox="0 0 44 47">
<circle cx="22" cy="24" r="19" fill="none" stroke="#000" stroke-width="3"/><path d="M22 14v20M18 18l4-4" fill="none" stroke="#000" stroke-width="3" stroke-linecap="round"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> loop()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="31" height="15" viewBox="0 0 31 15">
<path d="M9 2H7.5a5.5 5.5 0 0 0 0 11h16a5.5 5.5 0 0 0 0-11H15" fill="none" stroke="#000" stroke-width="2"/><path d="M15 -1.5v7l4-3.5z" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> loopOff()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="59" height="52" viewBox="0 0 59 52">
<path d="M22 16h-7a10 10 0 0 0 0 20h29a10 10 0 0 0 0-20H31" fill="none" stroke="#000" stroke-width="3"/><path d="M31 10v12l7-6z" fill="#000"/>
<path d="M8 48L51 4" stroke="#000" stroke-width="3" stroke-linecap="round"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> replay()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="17" height="14" viewBox="0 0 17 14">
<path d="M4 7a5 5 0 1 0 1.6-3.7" fill="none" stroke="#000" stroke-width="1.8"/><path d="M1 1.5l5.6 0.4-0.8 4.6z" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> arrow()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="18" viewBox="0 0 26 18">
<path d="M1 9h20" stroke="#000" stroke-width="2.2" stroke-linecap="round"/><path d="M16 2l9 7-9 7z" fill="#000"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> switchTo()
    {
        return clipGlyphFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">
<path d="M2 6h12M10 2l4 4-4 4M18 14H6M10 10l-4 4 4 4" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/></svg>)");
    }
}
