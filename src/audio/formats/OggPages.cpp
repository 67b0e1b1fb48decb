#include "audio/formats/OggPages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zorv
{
    namespace
    {
        constexpr std::array<uint32_t, 256> makeCrcTable()
        {
            std::array<uint32_t, 256> table {};

            for (uint32_t i = 0; i < 256; ++i)
            {
                auto r = i << 24;

                for (int bit = 0; bit < 8; ++bit)
                    r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;

                table[i] = r;
            }

            return table;
        }

        constexpr auto crcTable = makeCrcTable();

        uint32_t oggReadLE32 (const uint8_t* p) noexcept
        {
            return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24);
        }
    }

    uint32_t oggCrc32 (const uint8_t* data, size_t size, uint32_t crc) noexcept
    {
        for (size_t i = 0; i < size; ++i)
            crc = (crc << 8) ^ crcTable[((crc >> 24) ^ data[i]) & 0xFF];

        return crc;
    }

    namespace ogg
    {
        bool parsePageHeader (const uint8_t* bytes, PageHeader& header) noexcept
        {
            if (std::memcmp (bytes, "OggS", 4) != 0)
                return false;

            header.version = bytes[4];
            header.headerType = bytes[5];
            header.granule = (uint64_t) oggReadLE32 (bytes + 6) | ((uint64_t) oggReadLE32 (bytes + 10) << 32);
            header.serial = oggReadLE32 (bytes + 14);
            header.sequence = oggReadLE32 (bytes + 18);
            header.crc = oggReadLE32 (bytes + 22);
            header.segmentCount = bytes[26];
            return true;
        }

        uint32_t pageCrc (const uint8_t* page, size_t size) noexcept
        {
            static constexpr uint8_t zeros[4] = {};

            if (size < (size_t) pageHeaderBytes)
                return oggCrc32 (page, size);

            auto crc = oggCrc32 (page, 22);
            crc = oggCrc32 (zeros, 4, crc);
            return oggCrc32 (page + 26, size - 26, crc);
        }

        //==============================================================================
        StreamWindow::StreamWindow (juce::InputStream& s, int64_t streamLength, int blockBytes)
            : stream (s), length (streamLength), block ((size_t) blockBytes)
        {
        }

        bool StreamWindow::load (int64_t start)
        {
            const auto wanted = (int) std::min ((int64_t) block.size(), length - start);
            blockStart = blockEnd = -1;

            if (wanted <= 0 || ! stream.setPosition (start))
                return false;

            const auto got = stream.read (block.data(), wanted);

            if (got <= 0)
                return false;

            blockStart = start;
            blockEnd = start + got;
            return true;
        }

        const uint8_t* StreamWindow::bytesAt (int64_t position, int count, bool backwards)
        {
            if (position < 0 || count < 0 || count > (int) block.size() || position > length - count)
                return nullptr;

            if (position < blockStart || position + count > blockEnd)
            {
                const auto start = backwards ? std::max ((int64_t) 0, position + count - (int64_t) block.size()) : position;

                if (! load (start) || position + count > blockEnd)
                    return nullptr;
            }

            return block.data() + (position - blockStart);
        }

        int64_t StreamWindow::availableFrom (int64_t position) const noexcept
        {
            return position >= blockStart && position < blockEnd ? blockEnd - position : 0;
        }
    }
}
