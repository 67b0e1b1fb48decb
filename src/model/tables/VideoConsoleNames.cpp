#include "model/tables/VideoConsoleNames.h"

#include "core/BoundedNumbers.h"
#include "core/TextUtilities.h"

#include <limits>

namespace VideoConsoleNames
{
    const ValueTextTable& sourceKindNames()
    {
        static const ValueTextTable table { { 0, "none" }, { 1, "loop" }, { 2, "videoIn" }, { 3, "scene" }, { 4, "media" } };
        return table;
    }

    int sourceKindOf (const juce::String& name)
    {
        return sourceKindNames().valueOf (name).value_or (0);
    }

    juce::String toText (SourceIdentifier id)
    {
        const auto name = sourceKindNames().textOf (id.kind);

        if (id.kind == 0 || id.kind == 1)
            return name;

        return name + "@" + juce::String (id.index);
    }

    SourceIdentifier parseSourceIdentifier (const juce::String& text)
    {
        const auto at = text.indexOfChar ('@');

        if (at < 0)
            return { sourceKindOf (text), 0 };

        return { sourceKindOf (text.substring (0, at)),
                 Bounded::toInt (parseLeadingInteger (text.substring (at + 1)), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) };
    }

    const std::multimap<int, juce::String>& layerSourceTypeNames()
    {
        static const auto names = [] {
            // Equal types keep their insertion order, so the first name of a type is canonical.
            std::multimap<int, juce::String> m;
            m.insert ({ 0, "" });
            m.insert ({ 1, "videoInput" });
            m.insert ({ 3, "mediaFile" });
            m.insert ({ 2, "mediaButton" });
            m.insert ({ 0, "none" });
            m.insert ({ 1, "hdmi" });
            m.insert ({ 3, "media" });
            m.insert ({ 3, "image" });
            return m;
        }();

        return names;
    }

    juce::String layerSourceTypeName (int type)
    {
        const auto it = layerSourceTypeNames().lower_bound (type);
        return it != layerSourceTypeNames().end() && it->first == type ? it->second : juce::String();
    }

    int layerSourceTypeOf (const juce::String& name)
    {
        for (const auto& [type, n] : layerSourceTypeNames())
            if (n == name)
                return type;

        return 0;
    }
}
