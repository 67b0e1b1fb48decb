#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace testsupport
{
    /** Writes a PCM WAV file whose sample (channel, index) is given by the generator, in
        blocks, so that long files need little memory; the metadata goes to the writer (cue
        points, broadcast-wave values). Returns whether it was written whole. */
    inline bool writeWav (const juce::File& file, double sampleRate, int numChannels, juce::int64 numSamples,
                          const std::function<float (int channel, juce::int64 index)>& sample,
                          int bitsPerSample = 16, const juce::StringPairArray& metadata = {})
    {
        file.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, metadata, 0));

        if (writer == nullptr)
            return false;

        stream.release();   // the writer owns it now

        constexpr int blockSize = 65536;
        juce::AudioBuffer<float> buffer (numChannels, blockSize);

        for (juce::int64 done = 0; done < numSamples;)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, numSamples - done);

            for (int c = 0; c < numChannels; ++c)
            {
                auto* d = buffer.getWritePointer (c);

                for (int i = 0; i < n; ++i)
                    d[i] = sample (c, done + i);
            }

            if (! writer->writeFromAudioSampleBuffer (buffer, 0, n))
                return false;

            done += n;
        }

        return true;
    }
}
