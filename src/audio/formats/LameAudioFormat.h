#pragma once

#include "audio/formats/ExplainedReaderFormat.h"
#include "audio/formats/RecordingMetadataKeys.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace zorv
{
    /** The application's MP3 format: encodes with libmp3lame and decodes with its hip
        decoder, seeking exactly through a frame-offset table (kept in a ".rsk" file). With
        RecordingConstants::ignoreSeekTableKey in the metadata (any value) the writer writes
        no ".rsk" file. */
    class LAMEEncoderAudioFormat : public juce::AudioFormat,
                                   public ExplainedReaderFormat
    {
    public:
        LAMEEncoderAudioFormat();
        ~LAMEEncoderAudioFormat() override;

        juce::Array<int> getPossibleSampleRates() override;
        juce::Array<int> getPossibleBitDepths() override;
        bool canDoStereo() override { return true; }
        bool canDoMono() override { return true; }
        bool isCompressed() override { return true; }
        juce::StringArray getQualityOptions() override;

        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override;

        /** The same, saying why when the file holds no MP3 audio the decoder can start on. */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                  juce::Result& outcome) override;

        /** qualityOptionIndex 0..9: constant 128/192/256/320, average 128/192/256/320,
            constant 32/64 kbit/s. No writer for other indexes or channel counts. */
        juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                  unsigned int numChannels, int bitsPerSample,
                                                  const juce::StringPairArray& metadata,
                                                  int qualityOptionIndex) override;
        using juce::AudioFormat::createWriterFor;

        struct Preset
        {
            bool average;
            int kbps;
        };

        static constexpr int numQualityIndexes = 10;
        static Preset getPreset (int qualityOptionIndex) noexcept;

        class Writer;
        class Reader;

        const bool useSeekTable = true;
    };
}
