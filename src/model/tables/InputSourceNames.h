#pragma once

#include <juce_core/juce_core.h>

/** The names of the console's input sources (the values of "channelInputSource", 0 to 18)
    and which of them overlap.

    The identifier name travels as the description of a dragged source and is what
    sourceTypeFromName reads back; the display name is the text of a source's tile. Neither
    is translated. Every value outside 0 to 18 has empty names. */
namespace InputSources
{
    inline constexpr int numSourceTypes = 19;

    /** The three linked input pairs: 4 joins inputs 1 and 2, 5 inputs 2 and 3, 6 inputs 3
        and 4 (the sources 0 to 3). */
    inline constexpr int firstPair = 4;
    inline constexpr int lastPair = 6;

    inline constexpr bool isPair (int type) noexcept { return type >= firstPair && type <= lastPair; }

    /** True when the two sources need a common input: a pair overlaps each of its two inputs
        and the pair that shares one of them (4 and 6 do not overlap). A source does not
        overlap itself; sources 7 to 18 overlap nothing. */
    bool overlap (int a, int b) noexcept;
}

juce::String getSourceIdName (int type);
juce::String getSourceDisplayName (int type);

/** The source whose identifier name is exactly `name` (case-sensitive); -1 for any other
    text, so a description that is not one of ours names no source. */
int sourceTypeFromName (const juce::String& name);
