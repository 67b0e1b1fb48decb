#include "audio/formats/RecordingMetadataKeys.h"

namespace CueMetadataKeys
{
    juce::String cuePointKey (int index, const juce::String& field)
    {
        return cuePrefix + juce::String (index) + field;
    }

    juce::String cueLabelKey (int index, const juce::String& field)
    {
        return cueLabelPrefix + juce::String (index) + field;
    }
}

namespace RecordingConstants
{
    float gainToDecibels (float gain)
    {
        // Written so that a NaN, too, lands on the floor rather than poisoning a meter.
        if (! (gain >= minimumGain))
            return floorDb;

        return 20.0f * std::log10 (gain);
    }

    bool containsKey (const juce::StringPairArray& metadata, const juce::String& key)
    {
        return metadata.getAllKeys().contains (key, false);
    }
}
