#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace zorv
{
    /** What a walk over a WAVE file's top-level chunks found. */
    struct WaveLayout
    {
        int64_t formatStart = -1;       // file position of the "fmt " chunk's id
        int64_t dataStart = -1;         // of the "data" chunk's id
        uint64_t dataBytes = 0;         // the data chunk's size (for RF64 from "ds64")
        int64_t dataBytesPresent = 0;   // how much of it the file really holds
        int64_t cueStart = -1;
        uint32_t cueSize = 0;
        uint32_t numCuePoints = 0;
        uint32_t lastCuePoint[6] = {};    // identifier, order, chunk id, chunk start, block start, offset
        std::vector<int64_t> xmlChunks;   // positions of "iXML" and "axml" chunks
        juce::String ixml;                // the raw iXML document, when there is one
    };

    /** Walks a RIFF/RF64 WAVE file's chunks without trusting their sizes. Fails with a
        description when the structure is damaged: no WAVE header, an invalid chunk id, a
        chunk other than "data" running past the end, a format with no or absurdly many
        channels or an absurd sample rate, a cue chunk that claims more cue points than it
        holds, no "fmt " or no "data" chunk. A "data" chunk cut short by the
        end of the file is accepted (a recording that stopped early keeps what it has). */
    juce::Result inspectWave (juce::InputStream& stream, WaveLayout& layout);

    /** The WAV format the application registers: JUCE's WAV reader and writer with what
        recordings need beyond them. The reader refuses damaged files (see inspectWave),
        reports the raw iXML document under "IXML", reports a cue chunk of 20000 bytes or
        more in reduced form ("NumCuePoints" = its count, only the last cue point under index
        1, "ConstantDropCues" = "1"; "0" for a shorter one) and never claims more samples than
        the file holds. The writer writes a non-empty "IXML" value as the file's iXML chunk. */
    class WavAudioFormat : public juce::WavAudioFormat
    {
    public:
        WavAudioFormat() = default;

        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override;

        juce::AudioFormatWriter* createWriterFor (juce::OutputStream* stream, double sampleRate,
                                                  unsigned int numChannels, int bitsPerSample,
                                                  const juce::StringPairArray& metadata,
                                                  int qualityOptionIndex) override;
        using juce::WavAudioFormat::createWriterFor;

        static constexpr uint32_t reducedCueChunkBytes = 20000;
        static constexpr uint32_t maxChannels = 64;
        static constexpr uint32_t maxSampleRate = 768000;

        // iXML documents are a few kilobytes; a far larger chunk is not read into memory.
        static constexpr uint32_t maxIxmlBytes = 1 << 20;
    };

    /** Registers the application's own file formats (WAV, MP3, then the device's KPX and KPZ)
        with a format manager, the first becoming its default. */
    void registerRecordingFormats (juce::AudioFormatManager& formats);
}
