#include "model/ConsoleTypes.h"

namespace VlSyncTypes
{
    static bool partsEqual (const std::variant<float>& a, const std::variant<float>& b) noexcept
    {
        if (a.valueless_by_exception() || b.valueless_by_exception())
            return a.valueless_by_exception() && b.valueless_by_exception();

        return *std::get_if<float> (&a) == *std::get_if<float> (&b);
    }

    bool MixLevelWithAnchorT::operator== (const MixLevelWithAnchorT& other) const noexcept
    {
        return partsEqual (level, other.level) && partsEqual (anchor, other.anchor);
    }

    juce::String MixLevelWithAnchorT::toString() const
    {
        juce::StringArray tokens;

        for (auto* part : { &level, &anchor })
            if (! part->valueless_by_exception())
                tokens.add (juce::String (*std::get_if<float> (part)));

        return tokens.joinIntoString ("|");
    }

    MixLevelWithAnchorT MixLevelWithAnchorT::fromString (const juce::String& text)
    {
        MixLevelWithAnchorT result;

        if (! text.containsChar ('|'))
            return result;

        juce::StringArray tokens;
        tokens.addTokens (text, "|", {});

        result.level = tokens.size() > 0 ? tokens[0].getFloatValue() : 0.0f;
        result.anchor = tokens.size() > 1 ? tokens[1].getFloatValue() : 0.0f;
        return result;
    }
}
