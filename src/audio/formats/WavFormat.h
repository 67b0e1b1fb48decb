#pragma once

#include "audio/formats/ExplainedReaderFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace zorv
{
    /** One chunk of a WAVE file that is read: where it starts and how many body bytes of it
        are used (for "data", the audio that is really there). */
    struct WaveChunk
    {
        int64_t start = 0;   // file position of the chunk's id
        uint32_t id = 0;
        uint64_t size = 0;
    };

    /** What a walk over a WAVE file's top-level chunks found. */
    struct WaveLayout
    {
        bool rf64 = false;
        int64_t formatStart = -1;   // file position of the "fmt " chunk's id
        uint32_t formatSize = 0;
        uint32_t bytesPerFrame = 0;     // as the samples are laid out: channels * bits / 8
        int64_t dataStart = -1;         // of the "data" chunk's id
        uint64_t dataBytes = 0;         // the data chunk's size (for RF64 from "ds64")
        int64_t dataBytesPresent = 0;   // how much of the audio is read: whole frames when recovered
        int64_t cueStart = -1;
        uint32_t cueSize = 0;
        uint32_t numCuePoints = 0;
        uint32_t lastCuePoint[6] = {};    // identifier, order, chunk id, chunk start, block start, offset
        std::vector<int64_t> xmlChunks;   // positions of "iXML" and "axml" chunks
        juce::String ixml;                // the raw iXML document, when there is one

        std::vector<WaveChunk> chunks;   // every whole chunk in file order, "data" included
        juce::String recovered;          // how the audio of an unfinished recording was found
        juce::StringArray skipped;       // what was left out of the file, each with its reason
    };

    /** Walks a RIFF/RF64 WAVE file's chunks, trusting no size that the file itself
        contradicts: the walk goes to the physical end whatever the RIFF size says, and "fmt "
        may lie anywhere.

        A recording that was not finished (a RIFF size of 0 with no chunk after the audio, an
        audio size of 0 with bytes after it, or one past the end of the file) keeps the audio
        up to the last whole frame, and `recovered` says so. Damage after the audio (a chunk
        cut short, bytes that are no chunk, a cue or label list that contradicts itself) is
        left out and listed in `skipped`.

        Fails, with a reason a user can be shown, when no audio can be read: no WAVE header, an
        RF64 file without its "ds64" sizes, damage before the audio, no whole "fmt " or no
        "data" chunk, or samples of a kind that the reader does not convert (anything but 8-,
        16-, 24- or 32-bit PCM and 32-bit floating point, an absurd channel count or rate). */
    juce::Result inspectWave (juce::InputStream& stream, WaveLayout& layout);

    /** The WAV format the application registers: JUCE's WAV reader and writer with what
        recordings need beyond them.

        The reader walks the file itself (see inspectWave) and shows JUCE's reader only the
        chunks that are whole, "fmt " first, under sizes that match the file, so that nothing
        readable is lost to a stale or damaged size. It reports an unfinished recording under
        RecordingFiles::recoveredKey and left-out damage under RecordingFiles::skippedKey,
        the raw iXML document under "IXML", and a cue chunk of 20000 bytes or more in reduced
        form ("NumCuePoints" = its count, only the last cue point under index 1,
        "ConstantDropCues" = "1"; "0" for a shorter one). It never claims more samples than
        the file holds. The writer writes a non-empty "IXML" value as the file's iXML chunk. */
    class WavAudioFormat : public juce::WavAudioFormat,
                           public ExplainedReaderFormat
    {
    public:
        WavAudioFormat() = default;

        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override;

        /** The same, and when no reader can be made, why not (a text for the user). */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                  juce::Result& outcome) override;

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
