#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace peers
{
    /** One property change as the application's synchroniser sends it: the changed node's
        path of child indices from the root, the property's name and its new value. */
    struct PropertyChange
    {
        std::vector<int> path;
        juce::String property;
        juce::var value;
    };

    /** Reads a property-change message; empty for any other message (full state, a child
        added or removed...) or one that does not decode. */
    inline std::optional<PropertyChange> decodePropertyChange (const juce::MemoryBlock& message)
    {
        juce::MemoryInputStream in (message, false);

        if (in.readByte() != 1)
            return std::nullopt;

        PropertyChange change;
        const auto depth = in.readCompressedInt();

        if (depth < 0 || depth > 64)
            return std::nullopt;

        for (int i = 0; i < depth; ++i)
            change.path.push_back (in.readCompressedInt());

        change.property = in.readString();
        change.value = juce::var::readFromStream (in);

        if (change.property.isEmpty() || ! in.isExhausted())
            return std::nullopt;

        return change;
    }

    /** The property changes among the messages, in order, optionally of one property only. */
    inline std::vector<PropertyChange> propertyChanges (const std::vector<juce::MemoryBlock>& messages, const juce::Identifier& only = {})
    {
        std::vector<PropertyChange> result;

        for (auto& m : messages)
            if (auto change = decodePropertyChange (m))
                if (only.isNull() || change->property == only.toString())
                    result.push_back (*change);

        return result;
    }
}
