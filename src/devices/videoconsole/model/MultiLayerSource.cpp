#include "devices/videoconsole/model/MultiLayerSource.h"

#include "core/Utf8Text.h"
#include "devices/videoconsole/model/TextForms.h"
#include "model/tables/VideoConsoleNames.h"

namespace
{
    // The highest 0-based index a video input (kind 1) or media button (kind 2) may have.
    constexpr int lastIndexOfKind (int kind) noexcept { return kind == 1 ? 5 : 6; }

    bool isNumberedKind (int kind) noexcept { return kind == 1 || kind == 2; }
}

MultiLayerSource::MultiLayerSource (int k, int i, const juce::String& n)
    : kind (k), index (i)
{
    if (isNumberedKind (kind))
    {
        if (index < 0 || index > lastIndexOfKind (kind))
        {
            kind = 0;
            index = 0;
            return;
        }

        name = juce::String (index + 1);
    }
    else if (kind == 3)
    {
        index = 0;
        name = n;
    }
}

MultiLayerSource MultiLayerSource::fromName (const juce::String& kindText, const juce::String& nameText)
{
    MultiLayerSource s;
    s.kind = kindFromName (kindText);
    s.name = nameText;

    if (isNumberedKind (s.kind))
    {
        // Wide enough that the number read minus one can't overflow.
        const auto number = (juce::int64) parseLeadingInt (nameText) - 1;

        if (number < 0 || number > lastIndexOfKind (s.kind))
            s.kind = 0;
        else
            s.index = (int) number;
    }

    return s;
}

MultiLayerSource MultiLayerSource::fromSettingsText (std::string_view text)
{
    const auto bar = text.find ('|');
    const auto kindPart = text.substr (0, bar);
    std::string_view namePart;

    if (bar != std::string_view::npos)
        namePart = text.substr (bar + 1, text.find ('|', bar + 1) - (bar + 1));

    return fromName (stringFromUtf8 (kindPart.data(), kindPart.size()),
                     stringFromUtf8 (namePart.data(), namePart.size()));
}

int MultiLayerSource::kindFromName (const juce::String& kindText)
{
    return VideoConsoleNames::layerSourceTypeOf (kindText);
}

juce::String MultiLayerSource::getFileName() const
{
    const auto path = name.replaceCharacter ('\\', '/');
    return path.fromLastOccurrenceOf ("/", false, false);
}
