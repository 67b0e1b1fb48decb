#pragma once

#include <juce_core/juce_core.h>

/** Metadata names by which recording markers reach juce::WavAudioFormat's writer as cue
    points with labels. A per-item key is the prefix, the item's index in decimal (from 0)
    and the field: "Cue0Identifier", "CueLabel2Text". */
namespace CueMetadataKeys
{
    inline const juce::String numCuePoints { "NumCuePoints" };
    inline const juce::String cuePrefix { "Cue" };
    inline const juce::String cueIdentifier { "Identifier" };
    inline const juce::String cueOrder { "Order" };
    inline const juce::String cueOffset { "Offset" };
    inline const juce::String numCueLabels { "NumCueLabels" };
    inline const juce::String cueLabelPrefix { "CueLabel" };
    inline const juce::String cueLabelIdentifier { "Identifier" };
    inline const juce::String cueLabelText { "Text" };

    /** "Cue" + index + field. */
    juce::String cuePointKey (int index, const juce::String& field);

    /** "CueLabel" + index + field. */
    juce::String cueLabelKey (int index, const juce::String& field);
}

namespace RecordingConstants
{
    /** Its presence among an MP3 writer's metadata keys (whatever its value) steers the
        seek-table file. */
    inline const juce::String ignoreSeekTableKey { "ignoreSeekTableKey" };

    /** The smallest linear gain that still counts as a level: 10 to the power -5. */
    inline const float minimumGain = std::pow (10.0f, -5.0f);

    /** The floor of every gain-to-decibel conversion. */
    constexpr float floorDb = -100.0f;

    /** -100 dB for a gain of 0 or below minimumGain (or not a number), otherwise
        20 log10 (gain). */
    float gainToDecibels (float gain);

    /** Whether metadata holds the key, whatever its value (an empty one included). */
    bool containsKey (const juce::StringPairArray& metadata, const juce::String& key);
}
