#include "videoconsole/ui/kit/MediaDragText.h"

#include <algorithm>

namespace
{
    const juce::String mediaDragPrefix { "VLZMEDIA#" };

    bool isSafeMediaFileName (const juce::String& name)
    {
        if (name.isEmpty() || name.contains ("/") || name.contains (".."))
            return false;

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0))
                return false;
        }

        return true;
    }
}

juce::String makeMediaDragText (const juce::String& fileName)
{
    return mediaDragPrefix + fileName;
}

juce::String readMediaDragText (const juce::var& description, const std::vector<juce::String>& acceptedExtensions)
{
    if (! description.isString())
        return {};

    const auto text = description.toString();
    if (! text.startsWith (mediaDragPrefix))
        return {};

    const auto name = text.substring (mediaDragPrefix.length());
    if (! isSafeMediaFileName (name))
        return {};

    if (! acceptedExtensions.empty()
        && std::none_of (acceptedExtensions.begin(), acceptedExtensions.end(),
                         [&name] (const juce::String& extension) { return name.endsWithIgnoreCase (extension); }))
        return {};

    return name;
}
