#include "audio/formats/KpxAudioFormat.h"

#include "audio/codecs/SheersndDecoder.h"
#include "audio/codecs/ZorvcDecoder.h"
#include "audio/formats/OggPages.h"

#include <algorithm>
#include <cstring>

namespace zorv
{
    namespace
    {
        constexpr int sheersndSamplesPerSegment = 204;
        constexpr int zorvcSamplesPerSegment = 480;
        constexpr int pcmBytesPerSample = 3;
        constexpr int pcmSegmentsPerPage = 17;
        constexpr int silentPcmPageBytes = 4080;
        constexpr int rawHeaderSearchBytes = 55;
        constexpr int lastRawTagOffset = 46;

        // Granules at or beyond this are damage: positions computed from them could overflow.
        constexpr uint64_t maxGranule = (uint64_t) 1 << 62;

        const char* const kpxFormatName = "KPX file";

        uint32_t readLE32 (const uint8_t* p) noexcept
        {
            return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
        }

        bool hasTag (const std::vector<uint8_t>& record, const char* tag)
        {
            const auto size = std::strlen (tag);
            return record.size() >= size && std::memcmp (record.data(), tag, size) == 0;
        }

        int findRawTag (const uint8_t* bytes, int available, const char* tag)
        {
            const int size = (int) std::strlen (tag);

            for (int offset = 0; offset <= lastRawTagOffset && offset + size <= available; ++offset)
                if (std::memcmp (bytes + offset, tag, (size_t) size) == 0)
                    return offset;

            return -1;
        }

        /** A page found by a scan: where it starts, its header, and its payload's extent. */
        struct ScannedPage
        {
            int64_t start = 0;
            ogg::PageHeader header;
            int64_t payloadOffset = 0;
            int payloadBytes = 0;
            bool silent = false;   // a PCM page taken as 1360 samples of silence
        };

        /** The format's page scans. A page is "OggS" with its 27 header bytes and its whole segment
        table inside the file. In a PCM file a page of header type 0 whose segment count is not
        17 is a silent page: its segment table is not read and a scan goes on 4 bytes after its
        "OggS". Scans move byte by byte, through the window's buffered block. */
        class PageScanner
        {
        public:
            PageScanner (ogg::StreamWindow& w, bool pcmFile) : window (w), pcm (pcmFile) {}

            std::optional<ScannedPage> pageAt (int64_t position)
            {
                const auto* bytes = window.bytesAt (position, ogg::pageHeaderBytes);
                ScannedPage page;

                if (bytes == nullptr || ! ogg::parsePageHeader (bytes, page.header))
                    return {};

                page.start = position;
                const int segments = page.header.segmentCount;

                if (pcm && page.header.headerType == 0 && segments != pcmSegmentsPerPage)
                {
                    page.silent = true;
                    page.payloadOffset = position + 4;
                    return page;
                }

                page.payloadOffset = position + ogg::pageHeaderBytes + segments;

                if (segments == 0)
                    return page;

                const auto* lacing = window.bytesAt (position + ogg::pageHeaderBytes, segments);

                if (lacing == nullptr)
                    return {};

                for (int i = 0; i < segments; ++i)
                    page.payloadBytes += lacing[i];

                return page;
            }

            std::optional<ScannedPage> forward (int64_t from)
            {
                const auto last = window.getLength() - ogg::pageHeaderBytes;

                for (auto p = std::max ((int64_t) 0, from); p <= last;)
                {
                    const auto* bytes = window.bytesAt (p, 4);

                    if (bytes == nullptr)
                        return {};

                    const auto available = window.availableFrom (p);
                    int64_t skip = 0;

                    while (skip + 4 <= available && std::memcmp (bytes + skip, "OggS", 4) != 0)
                        ++skip;

                    if (skip + 4 > available)
                    {
                        p += std::max ((int64_t) 1, available - 3);
                        continue;
                    }

                    p += skip;

                    if (p > last)
                        return {};

                    if (auto page = pageAt (p))
                        return page;

                    ++p;
                }

                return {};
            }

            std::optional<ScannedPage> backward (int64_t from)
            {
                for (auto p = std::min (from, window.getLength() - ogg::pageHeaderBytes); p >= 0;)
                {
                    const auto* bytes = window.bytesAt (p, 4, true);

                    if (bytes == nullptr)
                        return {};

                    const auto lowest = window.currentBlockStart();
                    auto q = p;

                    while (q >= lowest && std::memcmp (bytes - (p - q), "OggS", 4) != 0)
                        --q;

                    if (q < lowest)
                    {
                        p = lowest - 1;
                        continue;
                    }

                    if (auto page = pageAt (q))
                        return page;

                    p = q - 1;
                }

                return {};
            }

            /** The CRC test of the last page: over the page's whole extent, as its writer formed it. */
            bool hasValidCrc (const ScannedPage& page)
            {
                const int segments = page.header.segmentCount;
                const auto* lacing = window.bytesAt (page.start + ogg::pageHeaderBytes, segments);

                if (lacing == nullptr)
                    return false;

                int size = ogg::pageHeaderBytes + segments;

                for (int i = 0; i < segments; ++i)
                    size += lacing[i];

                const auto* bytes = window.bytesAt (page.start, size);
                return bytes != nullptr && ogg::pageCrc (bytes, (size_t) size) == page.header.crc;
            }

        private:
            ogg::StreamWindow& window;
            const bool pcm;
        };

        struct HeaderFields
        {
            const char* tag;
            KpxLayout::Payload payload;
            int rateOffset;
            int channelsOffset;
            int granuleFlagOffset;   // -1: none
        };

        // Tested in this order.
        constexpr HeaderFields headerKinds[] = {
            { "Sheersnd", KpxLayout::Payload::sheersnd, 10, 9, -1 },
            { "ZORVC   ", KpxLayout::Payload::zorvc, 16, 20, -1 },
            { "PCM     ", KpxLayout::Payload::pcm, 16, 21, 20 },
            { "PCM ", KpxLayout::Payload::pcm, 12, 17, -1 },
        };
    }

    //==============================================================================
    std::optional<int64_t> KpxLayout::pageStartSample (uint64_t granule, uint8_t headerType, int segmentCount,
                                                       int payloadBytes) const noexcept
    {
        if (granule >= maxGranule)
            return {};

        const auto g = (int64_t) granule;

        switch (payload)
        {
            case Payload::pcm:
            {
                const int bytes = payloadBytes == 0 && headerType == 0 ? silentPcmPageBytes : payloadBytes;
                const auto position = granuleInSamples ? g : (int64_t) (granule / sampleRate);
                return position - bytes / pcmBytesPerSample - startOffset;
            }

            case Payload::sheersnd:
                if (firstGranuleIsZero)
                    return g - startOffset;

                return g - (payloadBytes != 0 ? (int64_t) sheersndSamplesPerSegment * segmentCount : 0) - startOffset;

            case Payload::zorvc:
                return g - (payloadBytes != 0 ? (int64_t) zorvcSamplesPerSegment * (segmentCount - 1) : 0) - startOffset;
        }

        return {};
    }

    juce::Result inspectKpx (juce::InputStream& stream, KpxLayout& layout)
    {
        layout = {};

        const auto length = stream.getTotalLength();

        if (length < 0)
            return juce::Result::fail ("The stream's length is unknown");

        layout.fileLength = length;
        ogg::StreamWindow window (stream, length);

        // The header record: the first page's payload, or a raw record near the start.
        const auto* first = window.bytesAt (0, ogg::pageHeaderBytes);

        if (first == nullptr)
            return juce::Result::fail ("The file is too short to be a KPX recording");

        int64_t recordStart = 0;
        int recordBytes = 0;

        if (std::memcmp (first, "OggS", 4) == 0)
        {
            const int segments = first[26];
            const auto* lacing = window.bytesAt (ogg::pageHeaderBytes, segments);

            if (lacing == nullptr)
                return juce::Result::fail ("The header page's segment table is cut short");

            for (int i = 0; i < segments; ++i)
                recordBytes += lacing[i];

            recordStart = ogg::pageHeaderBytes + segments;
        }
        else
        {
            const int available = (int) std::min ((int64_t) rawHeaderSearchBytes, (int64_t) length);
            const auto* bytes = window.bytesAt (0, available);
            int offset = -1;

            if ((offset = findRawTag (bytes, available, "Sheersnd")) >= 0)
                recordBytes = 15;
            else if ((offset = findRawTag (bytes, available, "PCM     ")) >= 0)
                recordBytes = 28;
            else
                return juce::Result::fail ("The file begins with neither an Ogg page nor a KPX header");

            recordStart = offset;
        }

        if (recordBytes < 8)
            return juce::Result::fail ("The header record is shorter than 8 bytes");

        const auto* recordData = window.bytesAt (recordStart, recordBytes);

        if (recordData == nullptr)
            return juce::Result::fail ("The header record is cut short");

        const std::vector<uint8_t> record (recordData, recordData + recordBytes);
        const HeaderFields* kind = nullptr;

        for (const auto& k : headerKinds)
        {
            if (hasTag (record, k.tag))
            {
                kind = &k;
                break;
            }
        }

        if (kind == nullptr)
            return juce::Result::fail ("The header's tag is not a known payload kind");

        if ((int) record.size() < std::max (kind->rateOffset + 4, kind->channelsOffset + 1))
            return juce::Result::fail ("The header record is cut short");

        layout.payload = kind->payload;
        layout.sampleRate = readLE32 (record.data() + kind->rateOffset);
        layout.numChannels = record[(size_t) kind->channelsOffset];
        layout.granuleInSamples = kind->granuleFlagOffset >= 0 && record[(size_t) kind->granuleFlagOffset] != 0;

        if (layout.sampleRate == 0)
            return juce::Result::fail ("The header names no sample rate");

        if (layout.numChannels == 0)
            return juce::Result::fail ("The header names no channels");

        if (layout.payload == KpxLayout::Payload::zorvc && ! isZorvcSampleRateSupported (layout.sampleRate))
            return juce::Result::fail ("The ZORVC decoder does not support a sample rate of " + juce::String (layout.sampleRate) + " Hz");

        const bool pcm = layout.payload == KpxLayout::Payload::pcm;
        PageScanner scanner (window, pcm);
        const auto firstPage = scanner.forward (recordStart + recordBytes);

        if (! firstPage)
            return juce::Result::ok();   // a valid header without a whole data page: an empty recording

        const auto g = firstPage->header.granule;
        const int segments = firstPage->header.segmentCount;

        if (g >= maxGranule)
            return juce::Result::fail ("The first data page's granule position is out of range");

        layout.hasDataPage = true;
        layout.firstDataPageOffset = firstPage->start;
        layout.firstGranule = g;
        layout.firstGranuleIsZero = ! pcm && g == 0;

        switch (layout.payload)
        {
            case KpxLayout::Payload::pcm:
                layout.startOffset = (int64_t) (layout.granuleInSamples ? g : g / layout.sampleRate)
                                   - firstPage->payloadBytes / pcmBytesPerSample;
                break;

            case KpxLayout::Payload::zorvc:
                layout.startOffset = (int64_t) g - (int64_t) zorvcSamplesPerSegment * segments + zorvcSamplesPerSegment;
                break;

            case KpxLayout::Payload::sheersnd:
                layout.startOffset = layout.firstGranuleIsZero ? 0 : (int64_t) g - (int64_t) sheersndSamplesPerSegment * segments;
                break;
        }

        // The length: the first sample of the last page that is whole, found backwards from the
        // end. A page that ends the stream is taken as it is; any other must pass its CRC test.
        for (auto p = length - ogg::pageHeaderBytes;;)
        {
            const auto page = scanner.backward (p);

            if (! page || page->start < layout.firstDataPageOffset)
                return juce::Result::ok();

            if ((page->header.headerType & ogg::lastPage) == 0 && ! scanner.hasValidCrc (*page))
            {
                p = page->start - 1;
                continue;
            }

            const auto start = layout.pageStartSample (page->header.granule, page->header.headerType,
                                                       page->header.segmentCount, page->payloadBytes);

            if (! start || *start < 0)
                return juce::Result::fail ("The last page's granule position is out of range");

            // Every page takes at least its 27 header bytes.
            if ((int64_t) page->header.sequence > length / ogg::pageHeaderBytes)
                return juce::Result::fail ("The last page's sequence number " + juce::String (page->header.sequence)
                                           + " claims more pages than the file can hold");

            layout.lengthInSamples = *start;
            layout.lastSequence = page->header.sequence;
            layout.lastGranule = page->header.granule;
            return juce::Result::ok();
        }
    }

    //==============================================================================
    KPXEncoderAudioFormat::KPXEncoderAudioFormat()
        : ReadOnlyExplainedFormat (kpxFormatName, ".KPX")
    {
    }

    KPXEncoderAudioFormat::~KPXEncoderAudioFormat() = default;

    juce::Array<int> KPXEncoderAudioFormat::getPossibleSampleRates() { return { 48000 }; }
    juce::Array<int> KPXEncoderAudioFormat::getPossibleBitDepths() { return { 24 }; }

    juce::AudioFormatReader* KPXEncoderAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                                                     juce::Result& outcome)
    {
        if (source == nullptr)
        {
            outcome = juce::Result::fail (noStreamReason);
            return nullptr;
        }

        std::unique_ptr<juce::InputStream> owned (deleteStreamIfOpeningFails ? source : nullptr);
        KpxLayout layout;
        outcome = inspectKpx (*source, layout);

        if (outcome.failed())
            return nullptr;

        owned.release();
        return std::make_unique<Reader> (source, layout).release();
    }

    //==============================================================================
    KPXEncoderAudioFormat::Reader::Reader (juce::InputStream* source, const KpxLayout& l)
        : juce::AudioFormatReader (source, kpxFormatName),
          isPcm (l.payload == KpxLayout::Payload::pcm),
          granuleInSamples (l.granuleInSamples),
          isZorvc (l.payload == KpxLayout::Payload::zorvc),
          firstGranule (l.firstGranule),
          lastGranule (l.lastGranule),
          layout (l)
    {
        sampleRate = (double) l.sampleRate;
        numChannels = l.numChannels;
        lengthInSamples = l.lengthInSamples;
        bitsPerSample = 0;
        usesFloatingPointData = false;
    }

    KPXEncoderAudioFormat::Reader::~Reader() = default;

    bool KPXEncoderAudioFormat::Reader::readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                                                     juce::int64 startSampleInFile, int numSamples)
    {
        if (numSamples <= 0 || numDestChannels <= 0)
            return true;

        std::vector<int> scratch;
        int* out = destChannels[0];

        if (out == nullptr)
        {
            scratch.resize ((size_t) numSamples);
            out = scratch.data();
        }
        else
        {
            out += startOffsetInDestBuffer;
        }

        bool ok = true;

        {
            const std::lock_guard<std::mutex> guard (lock);

            // Samples before the start are silence; a read past the length fills what lies before
            // it, zeros the rest and fails, without ever scanning beyond the pages.
            const auto lead = (int) std::clamp (-startSampleInFile, (juce::int64) 0, (juce::int64) numSamples);
            std::fill (out, out + lead, 0);

            const auto first = startSampleInFile + lead;
            const auto available = (int) std::clamp (lengthInSamples - first, (juce::int64) 0, (juce::int64) (numSamples - lead));

            if (available < numSamples - lead || ! prepareDecoder())
                ok = false;

            int done = 0;

            if (available > 0 && decoderReady)
            {
                if (window == nullptr)
                    window = std::make_unique<ogg::StreamWindow> (*input, layout.fileLength);

                if (readRange (out + lead, first, available))
                    done = available;
                else
                    ok = false;
            }

            // Nothing stale is left where a read failed.
            std::fill (out + lead + done, out + numSamples, 0);
        }

        // The formats carry one channel: every other channel gets a copy of it.
        for (int ch = 1; ch < numDestChannels; ++ch)
            if (auto* d = destChannels[ch])
                std::memcpy (d + startOffsetInDestBuffer, out, sizeof (int) * (size_t) numSamples);

        return ok;
    }

    bool KPXEncoderAudioFormat::Reader::prepareDecoder()
    {
        if (decoderReady)
            return true;

        if (isZorvc)
            return restartCodec();

        if (! isPcm)
        {
            sheersnd = std::make_unique<SheersndState>();
            prepareSheersndState (*sheersnd, (int32_t) layout.sampleRate);
        }

        decoderReady = true;
        return true;
    }

    bool KPXEncoderAudioFormat::Reader::restartCodec()
    {
        zorvc = std::make_unique<ZorvcContext>();
        std::memset (static_cast<void*> (zorvc.get()), 0, sizeof (ZorvcContext));

        ZorvcConfig config;
        config.version = 1;
        config.sampleRate = (int32_t) layout.sampleRate;
        config.mode = 4;

        decoderReady = initZorvcDecoder (&config, zorvc.get()) == 0;
        codecUsed = false;
        return decoderReady;
    }

    bool KPXEncoderAudioFormat::Reader::readRange (int* out, int64_t position, int count)
    {
        if (isRangeCached (position, count))
            return copyFromCache (position, count, out);

        if (pageIndex.size() != layout.lastSequence)
            pageIndex.resize (layout.lastSequence);

        size_t entry = 0;

        if (! locate (position, entry))
            return false;

        // Walk the index page by page: a page's samples run up to the next page's first sample.
        for (int64_t remaining = count; remaining > 0; ++entry)
        {
            if (! nextEntry (entry))
                return false;

            const auto& page = pageIndex[entry];
            const auto& next = pageIndex[entry + 1];

            if (position < page.startSample || position >= next.startSample)
                continue;

            const auto segment = next.startSample - page.startSample;

            if (segment > cacheSamples || ! decodeSegment (page.startSample, segment, page))
                return false;

            const auto k = std::min (next.startSample - position, remaining);

            if (! copyFromCache (position, k, out))
                return false;

            position += k;
            out += k;
            remaining -= k;
            lastEntry = entry;
        }

        return true;
    }

    bool KPXEncoderAudioFormat::Reader::locate (int64_t position, size_t& entry)
    {
        // Sequential reads: a few pages on from the last one used.
        if (lastEntry < pageIndex.size() && pageIndex[lastEntry].filled && pageIndex[lastEntry].startSample <= position)
        {
            for (auto k = lastEntry; k < lastEntry + 8 && nextEntry (k); ++k)
            {
                if (position < pageIndex[k + 1].startSample)
                {
                    if (position >= pageIndex[k].startSample)
                    {
                        entry = k;
                        return true;
                    }

                    break;
                }
            }
        }

        // Elsewhere: estimate the file position from a constant payload rate and search back.
        const auto span = (double) (layout.fileLength - layout.firstDataPageOffset);
        auto p = layout.firstDataPageOffset + (int64_t) (span * ((double) position / (double) lengthInSamples));
        PageScanner scanner (*window, isPcm);

        for (;;)
        {
            auto page = scanner.backward (p);

            if (! page || page->start < layout.firstDataPageOffset)
                page = scanner.pageAt (layout.firstDataPageOffset);

            if (! page)
                return false;

            // A page that is not part of the recording (a damaged last page, a header) is passed
            // over, not taken for the end of the read.
            if (! storePage (page->header, page->payloadOffset, page->payloadBytes, entry))
            {
                if (page->start <= layout.firstDataPageOffset)
                    return false;

                p = page->start - 1;
                continue;
            }

            if (pageIndex[entry].startSample <= position)
                return true;

            if (page->start <= layout.firstDataPageOffset)
                return false;

            p = std::max ((int64_t) 0, page->start - ogg::pageHeaderBytes);
        }
    }

    bool KPXEncoderAudioFormat::Reader::nextEntry (size_t entry)
    {
        if (entry + 1 >= pageIndex.size() || ! pageIndex[entry].filled)
            return false;

        if (pageIndex[entry + 1].filled)
            return true;

        PageScanner scanner (*window, isPcm);
        const auto& current = pageIndex[entry];
        const auto page = scanner.forward (current.payloadOffset + current.payloadBytes);
        size_t found = 0;

        // A page out of sequence is kept in the index, but the read cannot go on past a gap.
        return page && storePage (page->header, page->payloadOffset, page->payloadBytes, found) && pageIndex[entry + 1].filled;
    }

    bool KPXEncoderAudioFormat::Reader::storePage (const ogg::PageHeader& header, int64_t payloadOffset, int payloadBytes, size_t& entry)
    {
        const auto sequence = header.sequence;

        if (sequence == 0 || sequence > pageIndex.size())
            return false;

        const auto start = layout.pageStartSample (header.granule, header.headerType, header.segmentCount, payloadBytes);

        if (! start)
            return false;

        entry = sequence - 1;
        auto& e = pageIndex[entry];
        e.startSample = *start;
        e.payloadOffset = payloadOffset;
        e.segmentCount = header.segmentCount;
        e.payloadBytes = payloadBytes;
        e.filled = true;
        return true;
    }

    bool KPXEncoderAudioFormat::Reader::isRangeCached (int64_t start, int64_t count) const noexcept
    {
        return ! cachedSegments.empty()
            && start >= cachedSegments.front().startSample
            && start + count <= cachedSegments.back().startSample + cachedSegments.back().sampleCount;
    }

    bool KPXEncoderAudioFormat::Reader::copyFromCache (int64_t start, int64_t count, int* dest) const noexcept
    {
        while (count > 0)
        {
            const auto segment = std::find_if (cachedSegments.begin(), cachedSegments.end(), [start] (const CachedSegment& s) {
                return start >= s.startSample && start < s.startSample + s.sampleCount;
            });

            if (segment == cachedSegments.end())
                return false;

            const auto k = std::min (segment->startSample + segment->sampleCount - start, count);
            const auto offset = segment->bufferOffset + (start - segment->startSample);

            if (offset + k > cacheSamples)
                return false;

            std::memcpy (dest, sampleCache.data() + offset, sizeof (int) * (size_t) k);
            start += k;
            dest += k;
            count -= k;
        }

        return true;
    }

    bool KPXEncoderAudioFormat::Reader::decodeSegment (int64_t start, int64_t count, const PageIndexEntry& page)
    {
        if (isRangeCached (start, count))
            return true;

        // A page that does not follow the last one decoded starts afresh: the cache empties and a
        // ZORVC decoder restarts (it then waits for the stream's next period boundary). Sheersnd
        // state runs on.
        if (start != nextContiguousSample)
        {
            cachedSegments.clear();
            writeOffset = 0;

            if (isZorvc && codecUsed && ! restartCodec())
                return false;
        }

        nextContiguousSample = -1;

        if (count <= 0 || count > cacheSamples)
            return false;

        if (sampleCache.empty())
            sampleCache.resize (cacheSamples);

        if (writeOffset + count > cacheSamples)
            writeOffset = 0;

        // Make room: the oldest segments go first, so the cache stays a run of consecutive pages.
        const auto overlaps = [this, count] (const CachedSegment& s) {
            return s.bufferOffset < writeOffset + count && writeOffset < s.bufferOffset + s.sampleCount;
        };

        while (! cachedSegments.empty()
               && ((int) cachedSegments.size() >= maxCachedSegments
                   || std::any_of (cachedSegments.begin(), cachedSegments.end(), overlaps)))
            cachedSegments.pop_front();

        auto* dest = sampleCache.data() + writeOffset;
        const auto m = (int) count;
        int placedFrom = 0, placedTo = 0;   // the decoded samples' range within the segment

        if (page.payloadBytes > 0)
        {
            const auto* payload = window->bytesAt (page.payloadOffset, page.payloadBytes);

            if (payload == nullptr)
                return false;

            if (isPcm)
            {
                // A payload short of three bytes per sample leaves the rest silent.
                placedTo = std::min (m, page.payloadBytes / pcmBytesPerSample);

                for (int i = 0; i < placedTo; ++i)
                {
                    const auto* b = payload + 3 * i;
                    dest[i] = (int32_t) (((uint32_t) b[0] << 8) | ((uint32_t) b[1] << 16) | ((uint32_t) b[2] << 24));
                }
            }
            else
            {
                const int room = isZorvc ? maxZorvcSamples (page.payloadBytes) : maxSheersndSamples (page.payloadBytes);
                decodeBuffer.resize ((size_t) std::max (room, 1));

                codecUsed = codecUsed || isZorvc;
                const int decoded = std::max (0, isZorvc ? decodeZorvcPayload (decodeBuffer.data(), payload, page.payloadBytes, zorvc.get())
                                                         : decodeSheersndPayload (decodeBuffer.data(), payload, page.payloadBytes, *sheersnd));

                // Groups that a restarted ZORVC decoder skipped are the silence at the page's
                // start; whatever runs past the page is cut.
                const int lead = isZorvc ? room - decoded : 0;
                placedFrom = std::min (lead, m);
                placedTo = std::min (lead + decoded, m);

                if (placedTo > placedFrom)
                    std::memcpy (dest + placedFrom, decodeBuffer.data() + (placedFrom - lead), sizeof (int32_t) * (size_t) (placedTo - placedFrom));
            }
        }

        std::fill (dest, dest + placedFrom, 0);
        std::fill (dest + std::max (placedFrom, placedTo), dest + m, 0);

        cachedSegments.push_back ({ writeOffset, start, count });
        writeOffset += m;
        nextContiguousSample = start + count;
        return true;
    }
}
