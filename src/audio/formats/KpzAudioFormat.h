#pragma once

#include "audio/formats/ExplainedReaderFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <vector>

namespace zorv
{
    /** What a KPZ file holds: stream 0's level bytes, and the markers that stream 1's status
        records give. */
    struct KpzContents
    {
        struct Event
        {
            bool isDropout = false;
            double position = 0.0;   // in level steps (15.625 per second)
        };

        static constexpr double levelRate = 15.625;

        std::vector<uint8_t> levels;
        std::vector<Event> events;
        uint64_t firstPageGranule = 0;   // of the last page that begins a stream
        uint64_t lastPageGranule = 0;    // of the last page that ends a stream
        bool anyPage = false;
    };

    /** Reads a KPZ file once, front to back, resynchronising byte by byte over damage; keeps
        at most maxEvents marker events. Fails when the stream holds no Ogg page at all. */
    juce::Result readKpz (juce::InputStream& stream, KpzContents& contents, size_t maxEvents);

    /** The device's level-and-status companion of a KPX recording: a mono stream of level
        bytes at 15.625 samples per second, with the status records' dropouts and user marks.
        Read only. */
    class KPZEncoderAudioFormat : public ReadOnlyExplainedFormat
    {
    public:
        KPZEncoderAudioFormat();
        ~KPZEncoderAudioFormat() override;

        juce::Array<int> getPossibleSampleRates() override;
        juce::Array<int> getPossibleBitDepths() override;
        bool canDoStereo() override { return false; }
        bool canDoMono() override { return true; }
        bool isCompressed() override { return false; }

        /** No reader (and the stream deleted only when asked) for a stream without Ogg pages,
            with readKpz's reason. */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                  juce::Result& outcome) override;
        using ReadOnlyExplainedFormat::createReaderFor;

        class Reader;
    };

    /** The markers stay numbers: a day's recording holds 86,400 status records, and six texts
        for each would cost far more than the recording's levels. metadataValues holds none of
        them; appendMarkersFromReader takes the events as they are, and getCueMetadata gives
        their cue texts to whoever asks. */
    class KPZEncoderAudioFormat::Reader : public juce::AudioFormatReader
    {
    public:
        Reader (juce::InputStream* source, KpzContents&& contents);

        /** Each level byte in the upper bits (0 to 0x7F800000); zeros past the end. */
        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        /** The status records' dropouts and user marks, in the order of the records. */
        const std::vector<KpzContents::Event>& getEvents() const noexcept { return events; }

        /** The events as labelled cue points ("NumCuePoints", "Cue<i>Offset", "CueLabel<i>Text"
            "Dropout" or "User", ...), made now; empty without events. Five texts an event cost
            hundreds of bytes each, so only the first maxCueTextEvents events are given as
            texts (the count says how many), with a log line; every event stays in getEvents. */
        juce::StringPairArray getCueMetadata() const;

        /** The most events getCueMetadata makes texts of. */
        static constexpr size_t maxCueTextEvents = 4096;

        // The recordings library joins continued recordings by these.
        const uint64_t firstPageGranule;
        const uint64_t lastPageGranule;

    private:
        std::vector<uint8_t> levels;
        std::vector<KpzContents::Event> events;
    };
}
