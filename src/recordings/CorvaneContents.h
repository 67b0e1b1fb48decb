#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** The recordings library on the computer. It lists nothing yet; the engine owns the one
    instance, on its format manager, so that the library's pages find it in place. */
class CorvaneContents
{
public:
    explicit CorvaneContents (juce::AudioFormatManager* audioFormats) : formats (audioFormats) {}

    /** The engine's readers, for the recordings the library will list. */
    juce::AudioFormatManager* const formats;

    JUCE_DECLARE_NON_COPYABLE (CorvaneContents)
};
