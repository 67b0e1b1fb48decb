#pragma once

#include "support/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

namespace audiotest
{
    /** A fresh folder under the system's temporary folder, deleted with its contents. */
    struct TempFolder
    {
        TempFolder() : folder (testsupport::createUniqueTempFolder ("velmaro-audio-test")) {}

        ~TempFolder() { folder.deleteRecursively(); }

        juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

        juce::File folder;
    };

    /** Two tones, a different one per channel, so that channel mix-ups show. */
    inline juce::AudioBuffer<float> makeTone (int numChannels, int numSamples, double sampleRate, float level = 0.5f)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto freq = 440.0 * (ch + 1) + 37.0;

            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (ch, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / sampleRate));
        }

        return buffer;
    }

    /** Writes a buffer through a format into a file (which must not exist yet). */
    inline bool writeAudio (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& buffer,
                            double sampleRate, int bits, const juce::StringPairArray& metadata = {}, int quality = 0)
    {
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate,
                                                                                 (unsigned int) buffer.getNumChannels(),
                                                                                 bits, metadata, quality));
        if (writer == nullptr)
            return false;

        stream.release();
        return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }

    struct ToolResult
    {
        int exitCode = -1;
        juce::String output;
    };

    /** Runs a program with an argument list (no shell) and waits for it. */
    inline ToolResult runTool (const juce::StringArray& arguments, int timeoutMs = 30000)
    {
        juce::ChildProcess process;
        ToolResult result;

        if (! process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.output = process.readAllProcessOutput();

        if (process.waitForProcessToFinish (timeoutMs))
            result.exitCode = (int) process.getExitCode();
        else
            process.kill();

        return result;
    }

    inline std::unique_ptr<juce::AudioFormatReader> openReader (juce::AudioFormat& format, const juce::File& file)
    {
        return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (file.createInputStream().release(), true));
    }

    inline juce::AudioBuffer<float> readAll (juce::AudioFormatReader& reader, juce::int64 start, int numSamples)
    {
        juce::AudioBuffer<float> buffer ((int) reader.numChannels, numSamples);
        reader.read (&buffer, 0, numSamples, start, true, true);
        return buffer;
    }
}
