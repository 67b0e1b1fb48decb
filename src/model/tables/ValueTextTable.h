#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

/** A constant table from enumeration values to the texts that stand for them on the wire and
    in stored files. Texts within one table are distinct; iteration runs in ascending value
    order. Built once and never changed, so it is read from any thread without locking. */
class ValueTextTable
{
public:
    ValueTextTable (std::initializer_list<std::pair<const int, juce::String>> entries)
        : texts (entries)
    {
        jassert (texts.size() == entries.size());
    }

    /** The text of a value, or an empty text for a value the table does not hold. */
    juce::String textOf (int value) const
    {
        const auto it = texts.find (value);
        return it != texts.end() ? it->second : juce::String();
    }

    /** The value of a text (compared exactly), if the table holds it. */
    std::optional<int> valueOf (const juce::String& text) const
    {
        for (const auto& [value, t] : texts)
            if (t == text)
                return value;

        return std::nullopt;
    }

    bool contains (int value) const { return texts.count (value) > 0; }
    size_t size() const noexcept { return texts.size(); }

    auto begin() const noexcept { return texts.begin(); }
    auto end() const noexcept { return texts.end(); }

private:
    std::map<int, juce::String> texts;
};
