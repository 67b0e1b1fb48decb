#include "videoconsole/ui/kit/DisplayText.h"

juce::String DisplayText::toSingleLine (const juce::String& text)
{
    juce::String line;
    line.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        line += (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0) || c == 0x2028 || c == 0x2029) ? (juce::juce_wchar) ' ' : c;
    }

    return line;
}

juce::String DisplayText::fitToWidth (const juce::String& text, const juce::Font& font, float width)
{
    const auto line = toSingleLine (text);

    if (font.getStringWidthFloat (line) <= width)
        return line;

    // The longest start that fits with the ellipsis: widths grow with the length.
    const juce::String ellipsis ("...");
    int fits = 0, tooLong = line.length();

    while (tooLong - fits > 1)
    {
        const auto middle = (fits + tooLong) / 2;

        if (font.getStringWidthFloat (line.substring (0, middle) + ellipsis) <= width)
            fits = middle;
        else
            tooLong = middle;
    }

    return line.substring (0, fits) + ellipsis;
}
