#include "videoconsole/ui/kit/ShowParts.h"

namespace ShowParts
{
    static std::unique_ptr<juce::Drawable> showPartFromSvg (const char* svg)
    {
        if (auto xml = juce::parseXML (juce::String (svg)))
            return juce::Drawable::createFromSVG (*xml);

        jassertfalse;
        return nullptr;
    }

    std::unique_ptr<juce::Drawable> rename()
    {
        auto pencil = showPartFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="21" height="21" viewBox="0 0 21 21">
<path d="M3 15.5L14.5 4l2.5 2.5L5.5 18H3z" fill="#B7B7B7"/><path d="M15.5 3l1.5-1.5 2.5 2.5L18 5.5z" fill="#B7B7B7"/><path d="M2 20h17" stroke="#B7B7B7" stroke-width="1.5"/></svg>)");

        if (pencil != nullptr)
            pencil->replaceColour (juce::Colour (0xffb7b7b7), juce::Colour (0xff848484));

        return pencil;
    }

    std::unique_ptr<juce::Drawable> change()
    {
        return showPartFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="19" height="18" viewBox="0 0 19 18">
<path d="M3 8a6.5 6.5 0 0 1 11.5-3.5" stroke="#949494" stroke-width="2" fill="none"/><path d="M16 1v5h-5z" fill="#949494"/>
<path d="M16 10a6.5 6.5 0 0 1-11.5 3.5" stroke="#949494" stroke-width="2" fill="none"/><path d="M3 17v-5h5z" fill="#949494"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> alert()
    {
        return showPartFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="36" height="47" viewBox="0 0 36 47">
<path d="M18 2L35 32H1z" fill="#FF0055"/><path d="M18 11v12" stroke="#000" stroke-width="3.5" stroke-linecap="round"/><circle cx="18" cy="28" r="2" fill="#000"/>
<rect x="6" y="38" width="24" height="4" rx="2" fill="#FF0055"/></svg>)");
    }

    std::unique_ptr<juce::Drawable> logoPlaceholder()
    {
        return showPartFromSvg (R"(<svg xmlns="http://www.w3.org/2000/svg" width="35" height="25" viewBox="0 0 35 25">
<rect x="1" y="1" width="33" height="23" rx="2" fill="none" stroke="#6C6C6C" stroke-width="2"/><path d="M5 20l8-9 6 6 4-3 7 6z" fill="#6C6C6C"/><circle cx="25" cy="8" r="3" fill="#6C6C6C"/></svg>)");
    }

    std::unique_ptr<juce::TextEditor::InputFilter> makeShowNameFilter()
    {
        return std::make_unique<juce::TextEditor::LengthAndCharacterRestriction> (
            21, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ ");
    }

    void linkShowName (Property<juce::String>& showName, Property<juce::String>& editorName, std::vector<sigslot::scoped_connection>& connections)
    {
        editorName.set (showName.get());
        connections.emplace_back (showName.changed.connect ([&editorName] (const juce::String& n) { editorName.set (n); }));
        connections.emplace_back (editorName.changed.connect ([&showName] (const juce::String& n) { showName.set (n); }));
    }
}
