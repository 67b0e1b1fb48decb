#pragma once

#include "model/tables/ValueTextTable.h"

#include <map>

/** Name tables of the video console's sources, layers and meters. */
namespace VideoConsoleNames
{
    //==============================================================================
    /** Kinds of source a source identifier names: 0 "none", 1 "loop", 2 "videoIn",
        3 "scene", 4 "media". */
    const ValueTextTable& sourceKindNames();

    /** The kind of a source-kind name; 0 ("none") for a name the table does not hold. */
    int sourceKindOf (const juce::String& name);

    /** A source identifier: its kind and, for kinds 2 to 4, the source's index. */
    struct SourceIdentifier
    {
        int kind = 0;
        int index = 0;

        bool operator== (const SourceIdentifier&) const = default;
    };

    /** "none" and "loop" stand alone; the other kinds carry their index: "videoIn@2". */
    juce::String toText (SourceIdentifier id);

    /** Splits at "@": the kind from the name, the index from the decimal number after it. */
    SourceIdentifier parseSourceIdentifier (const juce::String& text);

    //==============================================================================
    /** Layer-source type names in the order they were defined: the first name of each type is
        its canonical name, the later ones aliases accepted on input (0 "" / "none",
        1 "videoInput" / "hdmi", 2 "mediaButton", 3 "mediaFile" / "media" / "image"). */
    const std::multimap<int, juce::String>& layerSourceTypeNames();

    /** The canonical name of a layer-source type (type 0 gives the empty text). */
    juce::String layerSourceTypeName (int type);

    /** The type of a canonical name or alias; 0 for any other text. */
    int layerSourceTypeOf (const juce::String& name);

    //==============================================================================
    /** Where the meter client sends its meter selection, and where the readings arrive. */
    inline const juce::String metersMasksAddress { "/meters/masks" };
    inline const juce::String metersValuesAddress { "/meters/values" };
}
