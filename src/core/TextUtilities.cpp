#include "core/TextUtilities.h"

#include <cstdlib>

juce::int64 parseLeadingInteger (const juce::String& text)
{
    return (juce::int64) std::strtoll (text.toRawUTF8(), nullptr, 10);
}

juce::String parseSipPeerName (juce::var call)
{
    const auto name = call["peername"].toString();

    if (name.isNotEmpty())
        return name;

    const auto uri = call["peeruri"].toString();
    return uri.startsWith (callingPeerPrefix) ? uri.substring (callingPeerPrefix.length()) : uri;
}

juce::String replaceNonAsciiCharacters (const juce::String& text, const juce::String& replacement)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c >= 1 && c <= 127)
            result += c;
        else
            result += replacement;
    }

    return result;
}
