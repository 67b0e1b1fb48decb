#include "model/ConsoleTypes.h"

#include "core/BoundedNumbers.h"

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

        // Read as doubles: JUCE's own float reading casts a number past the float range as
        // it is, which is undefined.
        result.level = tokens.size() > 0 ? Bounded::toFloat (tokens[0].getDoubleValue()) : 0.0f;
        result.anchor = tokens.size() > 1 ? Bounded::toFloat (tokens[1].getDoubleValue()) : 0.0f;
        return result;
    }
}
