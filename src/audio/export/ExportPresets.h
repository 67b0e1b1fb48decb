#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The export presets of the recordings export page, one per podcast hosting platform; the
    exporter offers them as its settings (exportPresets()). */
namespace ExportPresets
{
    struct Preset
    {
        juce::String name;
        juce::String extension;   // ".wav" exports WAV, anything else MP3
        double sampleRate;        // Hz
        int bitRate;              // kbit/s; 0 when the format has none (WAV)
        int bitDepth;             // bits; 0 when the format has none (MP3)
        int loudnessTarget;       // LUFS

        bool isWav() const { return extension == ".wav"; }
    };

    /** The seven presets, in the order the export page lists them. */
    const std::vector<Preset>& all();
}
