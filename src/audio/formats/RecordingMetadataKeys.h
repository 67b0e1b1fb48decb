#pragma once

#include <juce_core/juce_core.h>

/** Metadata names by which recording markers travel as cue points with labels, between
    juce::WavAudioFormat (and our WAV reader) and the recordings code. A per-item key is the
    prefix, the item's index in decimal (from 0) and the field: "Cue0Identifier",
    "CueLabel2Text". */
namespace CueMetadataKeys
{
    inline const juce::String numCuePoints { "NumCuePoints" };
    inline const juce::String cuePrefix { "Cue" };
    inline const juce::String cueIdentifier { "Identifier" };
    inline const juce::String cueOrder { "Order" };
    inline const juce::String cueChunkId { "ChunkID" };
    inline const juce::String cueChunkStart { "ChunkStart" };
    inline const juce::String cueBlockStart { "BlockStart" };
    inline const juce::String cueOffset { "Offset" };
    inline const juce::String numCueLabels { "NumCueLabels" };
    inline const juce::String cueLabelPrefix { "CueLabel" };
    inline const juce::String cueLabelIdentifier { "Identifier" };
    inline const juce::String cueLabelText { "Text" };

    /** "1" when a cue list too long to keep was reduced to its last cue point, which then
        marks one dropout range; "0" otherwise. */
    inline const juce::String constantDropCues { "ConstantDropCues" };

    /** "Cue" + index + field. */
    juce::String cuePointKey (int index, const juce::String& field);

    /** "CueLabel" + index + field. */
    juce::String cueLabelKey (int index, const juce::String& field);
}

/** Names shared by the WAV reader and writer, the MP3 writer, the exporter and the
    recordings library. */
namespace RecordingConstants
{
    /** The metadata key under which a WAV file's iXML document travels. */
    inline const juce::String ixmlKey { "IXML" };

    // iXML elements the WAV writer updates with a recording's time stamp.
    inline const juce::String ixmlRoot { "BWFXML" };
    inline const juce::String ixmlSpeed { "SPEED" };
    inline const juce::String ixmlSamplesSinceMidnightHigh { "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI" };
    inline const juce::String ixmlSamplesSinceMidnightLow { "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO" };
    inline const juce::String ixmlBext { "BEXT" };
    inline const juce::String ixmlTimeReferenceHigh { "BWF_TIME_REFERENCE_HIGH" };
    inline const juce::String ixmlTimeReferenceLow { "BWF_TIME_REFERENCE_LOW" };
    inline const juce::String ixmlLineEnd { "\r\n" };

    /** The metadata document inside a recording's folder (its name and colour). */
    inline const juce::String metadataFileName { "Meta.xml" };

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
