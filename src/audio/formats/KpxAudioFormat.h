#pragma once

#include "audio/formats/ExplainedReaderFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zorv
{
    struct SheersndState;
    struct ZorvcContext;

    namespace ogg
    {
        class StreamWindow;
        struct PageHeader;
    }

    /** What the header and the pages of a KPX file say, as found by inspectKpx. */
    struct KpxLayout
    {
        enum class Payload
        {
            sheersnd,
            zorvc,
            pcm
        };

        Payload payload = Payload::pcm;
        bool granuleInSamples = false;
        uint32_t sampleRate = 0;
        uint32_t numChannels = 0;
        int64_t fileLength = 0;

        bool hasDataPage = false;   // false: a valid header without a whole data page
        int64_t firstDataPageOffset = 0;
        uint64_t firstGranule = 0;
        bool firstGranuleIsZero = false;
        int64_t startOffset = 0;

        int64_t lengthInSamples = 0;   // the first sample of the last valid page
        uint32_t lastSequence = 0;     // that page's sequence number: the index's size
        uint64_t lastGranule = 0;

        /** The first sample of a page, or nothing when its granule is out of range. A silent
            PCM page (see the format) passes payloadBytes 0. */
        std::optional<int64_t> pageStartSample (uint64_t granule, uint8_t headerType, int segmentCount,
                                                int payloadBytes) const noexcept;
    };

    /** Reads a KPX file's header and finds its first data page and its last valid page.
        Fails with the reason when the stream is not a KPX recording this application can read:
        no Ogg page and no raw header, an unknown or short header, a sample rate or channel
        count of 0, a ZORVC rate the decoder refuses, a page count the file cannot hold, or
        granule positions out of range. A valid header without a whole data page is an empty
        recording, not a failure. */
    juce::Result inspectKpx (juce::InputStream& stream, KpxLayout& layout);

    /** The device's compressed recording format: Ogg pages carrying one channel of Sheersnd
        blocks, ZORVC units or 24-bit PCM. Read only. */
    class KPXEncoderAudioFormat : public ReadOnlyExplainedFormat
    {
    public:
        KPXEncoderAudioFormat();
        ~KPXEncoderAudioFormat() override;

        juce::Array<int> getPossibleSampleRates() override;
        juce::Array<int> getPossibleBitDepths() override;
        bool canDoStereo() override { return true; }
        bool canDoMono() override { return true; }
        bool isCompressed() override { return true; }

        /** No reader (and the stream deleted only when asked) for a stream inspectKpx refuses,
            with its reason. */
        juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                  juce::Result& outcome) override;
        using ReadOnlyExplainedFormat::createReaderFor;

        class Reader;
    };

    /** Serves a KPX file's samples: finds pages by a position estimate and a scan, decodes one
        page at a time into a cache of up to four consecutive pages, and copies the recorded
        channel into every destination channel. The last page's samples lie beyond the length:
        the length is the first sample of the last valid page. */
    class KPXEncoderAudioFormat::Reader : public juce::AudioFormatReader
    {
    public:
        Reader (juce::InputStream* source, const KpxLayout& layout);
        ~Reader() override;

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override;

        const bool isPcm;   // the recording holds 24-bit PCM, not a compressed codec
        const bool granuleInSamples;
        const bool isZorvc;
        const uint64_t firstGranule;
        const uint64_t lastGranule;

        static constexpr int cacheSamples = 65536;
        static constexpr int maxCachedSegments = 4;

    private:
        struct PageIndexEntry
        {
            int64_t startSample = 0;
            int64_t payloadOffset = 0;
            uint8_t segmentCount = 0;
            bool filled = false;   // a page with no segments is still a page
            int32_t payloadBytes = 0;
        };

        struct CachedSegment
        {
            int32_t bufferOffset = 0;
            int64_t startSample = 0;
            int64_t sampleCount = 0;
        };

        bool prepareDecoder();
        bool readRange (int* out, int64_t start, int count);
        bool locate (int64_t position, size_t& entry);
        bool nextEntry (size_t entry);
        bool storePage (const ogg::PageHeader& header, int64_t payloadOffset, int payloadBytes, size_t& entry);
        bool decodeSegment (int64_t start, int64_t count, const PageIndexEntry& page);
        bool restartCodec();
        bool isRangeCached (int64_t start, int64_t count) const noexcept;
        bool copyFromCache (int64_t start, int64_t count, int* dest) const noexcept;

        const KpxLayout layout;
        std::unique_ptr<ogg::StreamWindow> window;
        std::unique_ptr<SheersndState> sheersnd;
        std::unique_ptr<ZorvcContext> zorvc;
        bool decoderReady = false;
        bool codecUsed = false;              // the ZORVC decoder has decoded since it started
        int64_t nextContiguousSample = -1;   // where the last decoded page ended

        std::vector<PageIndexEntry> pageIndex;
        size_t lastEntry = 0;
        std::mutex lock;

        std::deque<CachedSegment> cachedSegments;
        int32_t writeOffset = 0;
        std::vector<int32_t> sampleCache;
        std::vector<int32_t> decodeBuffer;
    };
}
