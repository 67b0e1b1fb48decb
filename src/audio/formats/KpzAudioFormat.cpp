#include "audio/formats/KpzAudioFormat.h"

#include "audio/formats/OggPages.h"
#include "audio/formats/RecordingMetadataKeys.h"
#include "audio/formats/RecordingFiles.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zorv
{
    namespace
    {
        const char* const kpzFormatName = "KPZ file";

        constexpr uint32_t levelSerial = 0;
        constexpr uint32_t statusSerial = 1;
        constexpr int statusRecordBytes = 16;
        constexpr int maxBufferBytes = 102400;
        constexpr int lastDropoutLink = 995;
        constexpr uint32_t linkMask = 0x3FF;
        constexpr uint32_t userMarkBit = 1u << 10;

        /** Turns one status payload into marker events. Records are numbered from 1 across the
        whole stream; when the payloads before this one hold an odd number of 8-byte words,
        each record of this page lies 8 bytes into its slot. */
        void readStatusRecords (const uint8_t* payload, int bytes, uint64_t& wordCount, uint64_t& recordNumber,
                                KpzContents& contents, size_t maxEvents)
        {
            const int shift = (wordCount & 1) != 0 ? 8 : 0;

            for (int r = 0; r < bytes / statusRecordBytes; ++r)
            {
                const auto* record = payload + r * statusRecordBytes + shift;
                ++recordNumber;

                if (record[0] > 1)
                    continue;

                const auto word = (uint32_t) record[3] | ((uint32_t) record[4] << 8);
                const auto position = (double) recordNumber * KpzContents::levelRate;

                if ((word & linkMask) <= lastDropoutLink && contents.events.size() < maxEvents)
                    contents.events.push_back ({ true, position });

                if ((word & userMarkBit) != 0 && contents.events.size() < maxEvents)
                    contents.events.push_back ({ false, position });
            }

            wordCount += (uint64_t) bytes / 8;
        }

        /** The cue point offset of an event: its position rounded to a whole level step. */
        juce::uint64 cueOffsetOf (const KpzContents::Event& event)
        {
            return (juce::uint64) std::llround (event.position);
        }
    }

    juce::Result readKpz (juce::InputStream& stream, KpzContents& contents, size_t maxEvents)
    {
        contents = {};

        const auto length = stream.getTotalLength();

        if (length <= 0 || ! stream.setPosition (0))
            return juce::Result::fail ("The file is empty");

        juce::BufferedInputStream in (stream, (int) std::min (length, (juce::int64) maxBufferBytes));
        std::vector<uint8_t> payload;
        uint64_t wordCount = 0;
        uint64_t recordNumber = 0;

        for (;;)
        {
            const auto position = in.getPosition();
            uint8_t bytes[ogg::pageHeaderBytes];

            if (in.read (bytes, ogg::pageHeaderBytes) < ogg::pageHeaderBytes)
                break;

            ogg::PageHeader header;

            if (! ogg::parsePageHeader (bytes, header) || header.granule == ~(uint64_t) 0)
            {
                in.setPosition (position + 1);
                continue;
            }

            contents.anyPage = true;

            if ((header.headerType & ogg::firstPage) != 0)
                contents.firstPageGranule = header.granule;

            if ((header.headerType & ogg::lastPage) != 0)
                contents.lastPageGranule = header.granule;

            const int segments = header.segmentCount;

            if (segments == 0)
                continue;

            uint8_t lacing[ogg::maxSegments];

            if (in.read (lacing, segments) < segments)
                break;

            int payloadBytes = 0;

            for (int i = 0; i < segments; ++i)
                payloadBytes += lacing[i];

            // A stream's first page, and pages of other streams, are passed over by the byte-wise
            // scan of the next round.
            if ((header.headerType & ogg::firstPage) != 0
                || (header.serial != levelSerial && header.serial != statusSerial))
                continue;

            payload.resize ((size_t) payloadBytes);
            const auto got = std::max (0, in.read (payload.data(), payloadBytes));

            if (header.serial == levelSerial)
                contents.levels.insert (contents.levels.end(), payload.begin(), payload.begin() + got);
            else
                readStatusRecords (payload.data(), got, wordCount, recordNumber, contents, maxEvents);

            if (got < payloadBytes)
                break;
        }

        if (! contents.anyPage)
            return juce::Result::fail ("The file holds no Ogg page");

        return juce::Result::ok();
    }

    //==============================================================================
    KPZEncoderAudioFormat::KPZEncoderAudioFormat()
        : ReadOnlyExplainedFormat (kpzFormatName, ".KPZ")
    {
    }

    KPZEncoderAudioFormat::~KPZEncoderAudioFormat() = default;

    juce::Array<int> KPZEncoderAudioFormat::getPossibleSampleRates() { return { 48000 }; }
    juce::Array<int> KPZEncoderAudioFormat::getPossibleBitDepths() { return { 24 }; }

    juce::AudioFormatReader* KPZEncoderAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                                     juce::Result& outcome)
    {
        if (source == nullptr)
        {
            outcome = juce::Result::fail (noStreamReason);
            return nullptr;
        }

        std::unique_ptr<juce::InputStream> owned (deleteStreamIfOpeningFails ? source : nullptr);
        KpzContents contents;
        outcome = readKpz (*source, contents, RecordingFiles::maxMarkersPerFile);

        if (outcome.failed())
            return nullptr;

        owned.release();
        return std::make_unique<Reader> (source, std::move (contents)).release();
    }

    //==============================================================================
    KPZEncoderAudioFormat::Reader::Reader (juce::InputStream* source, KpzContents&& contents)
        : juce::AudioFormatReader (source, kpzFormatName),
          firstPageGranule (contents.firstPageGranule),
          lastPageGranule (contents.lastPageGranule),
          levels (std::move (contents.levels)),
          events (std::move (contents.events))
    {
        sampleRate = KpzContents::levelRate;
        numChannels = 1;
        lengthInSamples = (juce::int64) levels.size();
        bitsPerSample = 0;
        usesFloatingPointData = false;
    }

    juce::StringPairArray KPZEncoderAudioFormat::Reader::getCueMetadata() const
    {
        // Keys compared exactly while they are added (they differ in more than case), so none
        // is lower-cased on the way; the result compares them as every metadata set does.
        juce::StringPairArray metadata (false);

        if (events.empty())
            return metadata;

        const auto given = std::min (events.size(), maxCueTextEvents);

        if (given < events.size())
            juce::Logger::writeToLog ("KPZ file: " + juce::String ((juce::int64) events.size()) + " markers; the cue texts of the first "
                                      + juce::String ((juce::int64) given) + " are given");

        // One map, added at once: setting keys one by one costs a search per key. The texts
        // an event repeats are one string each.
        std::map<juce::String, juce::String> values;
        const juce::String count ((juce::int64) given);
        const juce::String dropout ("Dropout"), user ("User");
        using namespace CueMetadataKeys;
        values[numCuePoints] = count;
        values[numCueLabels] = count;

        for (size_t i = 0; i < given; ++i)
        {
            const auto index = (int) i;
            const juce::String position (cueOffsetOf (events[i]));
            const juce::String identifier (index);

            values[cuePointKey (index, cueIdentifier)] = identifier;
            values[cuePointKey (index, cueOrder)] = position;
            values[cuePointKey (index, cueOffset)] = position;
            values[cueLabelKey (index, cueLabelIdentifier)] = identifier;
            values[cueLabelKey (index, cueLabelText)] = events[i].isDropout ? dropout : user;
        }

        metadata.addMap (values);
        metadata.setIgnoresCase (true);
        return metadata;
    }

    bool KPZEncoderAudioFormat::Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                     juce::int64 startSampleInFile, int numSamples)
    {
        if (numDestChannels <= 0 || destChannels[0] == nullptr)
            return true;

        auto* out = destChannels[0] + startOffsetInDestBuffer;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto index = startSampleInFile + i;
            out[i] = index >= 0 && index < lengthInSamples ? (int) ((uint32_t) levels[(size_t) index] << 23) : 0;
        }

        return true;
    }
}
