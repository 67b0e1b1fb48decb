#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

/** What a layer of a scene, an overlay or a video input's key shows. */
struct MultiLayerSource
{
    /** 0 none, 1 a video input, 2 a media button, 3 a media file. */
    int kind = 0;

    /** The 0-based number of the video input (0 to 5) or media button (0 to 6); 0 otherwise. */
    int index = 0;

    /** Kinds 1 and 2: the 1-based number as decimal text; kind 3: the file's path on the
        console; kind 0: empty. */
    juce::String name;

    MultiLayerSource() = default;

    /** Kinds 1 and 2 name themselves after the index, and an index out of range (above 5 for an
        input, above 6 for a media button, or negative) gives no source at all. Kind 3 takes the
        name with index 0. Any other kind keeps kind and index with an empty name. */
    MultiLayerSource (int kind, int index, const juce::String& name);

    /** From a kind text (any of the kind's names) and a name. For kinds 1 and 2 the index is
        the name read as a decimal integer minus 1; out of range, kind and index become 0 and
        the name stays as given. */
    static MultiLayerSource fromName (const juce::String& kindText, const juce::String& nameText);

    /** The settings document's form "kind|name"; fields after the second are ignored. */
    static MultiLayerSource fromSettingsText (std::string_view text);

    /** The kind of the first kind name equal to the text (exactly); 0 for any other text. The
        names are VideoConsoleNames::layerSourceTypeNames, whose first name of each kind is the
        one sent to the console. */
    static int kindFromName (const juce::String& kindText);

    /** The part of the name after its last slash, backslashes counting as slashes. */
    juce::String getFileName() const;

    /** What the console and the pages show for the source: the file name for a media file
        (kind 3), the name otherwise. */
    juce::String getDisplayName() const { return kind == 3 ? getFileName() : name; }

    bool operator== (const MultiLayerSource& other) const noexcept
    {
        return kind == other.kind && index == other.index && name == other.name;
    }

    bool operator!= (const MultiLayerSource& other) const noexcept { return ! operator== (other); }
};
