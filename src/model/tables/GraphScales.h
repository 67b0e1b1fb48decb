#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Vertical scales of the processor graphs: pairs of (level in dB, position from 0 at the
    bottom to 1 at the top). */
namespace GraphScales
{
    inline const std::vector<float> deEsser { -12.0f, 0.0f, 12.0f, 1.0f };
    inline const std::vector<float> equaliser { -12.0f, 0.0f, 12.0f, 1.0f };
    inline const std::vector<float> highPass { -60.0f, 0.0f, 60.0f, 1.0f };
    inline const std::vector<float> noiseGate { -60.0f, 0.0f, 6.0f, 1.0f };

    /** The position of a level: 0 below the first point, 1 at or above the last, linear
        between neighbouring points. */
    float positionOf (const std::vector<float>& scale, float levelDb);
}

/** Names shared by the WAV writer, the recordings library and the calling pages. */
namespace RecordingConstants
{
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

    /** The scheme prefix of a call peer's address. */
    inline const juce::String callingPeerPrefix { "zorv:" };
}
