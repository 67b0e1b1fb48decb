#include "videoconsole/ui/media/MediaDragText.h"

#include "videoconsole/model/VideoConsoleShared.h"

juce::String makeMediaDragText (const juce::String& fileName) { return VideoConsoleUi::mediaDragPrefix + fileName; }

std::optional<juce::String> readMediaDragText (const juce::String& text)
{
    if (! text.startsWith (VideoConsoleUi::mediaDragPrefix))
        return std::nullopt;

    const auto name = text.substring (VideoConsoleUi::mediaDragPrefix.length());

    // The name reaches the console's file commands: only a plain file of its media folder.
    if (name.isEmpty() || name.containsAnyOf ("/\\") || name.contains (".."))
        return std::nullopt;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return std::nullopt;

    return name;
}
