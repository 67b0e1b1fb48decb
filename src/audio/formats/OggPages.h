#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** Ogg page framing (RFC 3533) as the device recordings use it. */
namespace zorv
{
    /** The Ogg CRC-32: polynomial 0x04C11DB7, most significant bit first, initial value 0, no
        final inversion. Continue a running value by passing it back in. */
    uint32_t oggCrc32 (const uint8_t* data, size_t size, uint32_t crc = 0) noexcept;

    namespace ogg
    {
        constexpr int pageHeaderBytes = 27;
        constexpr int maxSegments = 255;
        constexpr int maxPageBytes = pageHeaderBytes + maxSegments + maxSegments * 255;

        constexpr uint8_t continuedPacket = 0x01;
        constexpr uint8_t firstPage = 0x02;
        constexpr uint8_t lastPage = 0x04;

        /** The fixed 27 bytes at the start of a page. */
        struct PageHeader
        {
            uint8_t version = 0;
            uint8_t headerType = 0;
            uint64_t granule = 0;
            uint32_t serial = 0;
            uint32_t sequence = 0;
            uint32_t crc = 0;
            uint8_t segmentCount = 0;
        };

        /** True when the bytes begin with "OggS"; fills the header's fields. */
        bool parsePageHeader (const uint8_t* bytes, PageHeader& header) noexcept;

        /** The CRC of a whole page as stored in it: over the page with its CRC field taken as 0. */
        uint32_t pageCrc (const uint8_t* page, size_t size) noexcept;

        /** Random access to a stream through one buffered block, so that scanning for pages
            byte by byte costs memory reads rather than stream reads. */
        class StreamWindow
        {
        public:
            static constexpr int defaultBlockBytes = 1 << 17;

            StreamWindow (juce::InputStream& stream, int64_t streamLength, int blockBytes = defaultBlockBytes);

            /** The bytes [position, position + count), or nullptr when the stream does not hold
                them all. count must not exceed the block size. A new block is read to start at
                position, or, when scanning backwards, to end just after the requested bytes. */
            const uint8_t* bytesAt (int64_t position, int count, bool backwards = false);

            /** How many bytes from position on are in the current block (after bytesAt). */
            int64_t availableFrom (int64_t position) const noexcept;

            /** The stream position of the current block's first byte (after bytesAt). */
            int64_t currentBlockStart() const noexcept { return blockStart; }

            int64_t getLength() const noexcept { return length; }

        private:
            bool load (int64_t start);

            juce::InputStream& stream;
            const int64_t length;
            std::vector<uint8_t> block;
            int64_t blockStart = -1;
            int64_t blockEnd = -1;
        };
    }
}
