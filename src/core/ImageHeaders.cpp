#include "core/ImageHeaders.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace ImageHeaders
{
    namespace
    {
        std::uint32_t bigEndian32 (const std::uint8_t* b)
        {
            return ((std::uint32_t) b[0] << 24) | ((std::uint32_t) b[1] << 16) | ((std::uint32_t) b[2] << 8) | (std::uint32_t) b[3];
        }

        std::uint32_t bigEndian16 (const std::uint8_t* b) { return ((std::uint32_t) b[0] << 8) | (std::uint32_t) b[1]; }

        bool readExactly (juce::InputStream& stream, void* into, int size) { return stream.read (into, size) == size; }

        std::optional<Header> sized (Format format, std::uint32_t width, std::uint32_t height)
        {
            if (width == 0 || height == 0)
                return std::nullopt;

            return Header { format, width, height };
        }

        /** After the signature: the first chunk must be IHDR, 13 bytes, with a good CRC. */
        std::optional<Header> readPng (juce::InputStream& stream)
        {
            std::array<std::uint8_t, 4 + 4 + 13 + 4> chunk {};

            if (! readExactly (stream, chunk.data(), (int) chunk.size()) || bigEndian32 (chunk.data()) != 13
                || std::memcmp (chunk.data() + 4, "IHDR", 4) != 0)
                return std::nullopt;

            // The CRC covers the chunk's type and data.
            const auto crc = (std::uint32_t) crc32 (0L, chunk.data() + 4, 4 + 13);

            if (crc != bigEndian32 (chunk.data() + 4 + 4 + 13))
                return std::nullopt;

            const auto width = bigEndian32 (chunk.data() + 8), height = bigEndian32 (chunk.data() + 12);

            // The format allows at most 2^31 - 1 either way.
            if (width > 0x7fffffffu || height > 0x7fffffffu)
                return std::nullopt;

            return sized (Format::png, width, height);
        }

        /** After the start of image: segment by segment to the first frame header. */
        std::optional<Header> readJpeg (juce::InputStream& stream)
        {
            for (int segment = 0; segment < maxJpegSegments; ++segment)
            {
                std::uint8_t marker[2] {};

                if (! readExactly (stream, marker, 2) || marker[0] != 0xff)
                    return std::nullopt;

                // Fill bytes may pad a marker; a few, not a file of them.
                for (int fill = 0; marker[1] == 0xff; ++fill)
                    if (fill == maxJpegSegments || ! readExactly (stream, marker + 1, 1))
                        return std::nullopt;

                const auto code = marker[1];

                // Markers without a length.
                if (code == 0x01 || (code >= 0xd0 && code <= 0xd7))
                    continue;

                // The end of the image, or its scan, before any frame header: none.
                if (code == 0xd9 || code == 0xda || code == 0x00)
                    return std::nullopt;

                std::uint8_t lengthBytes[2] {};

                if (! readExactly (stream, lengthBytes, 2))
                    return std::nullopt;

                const auto length = bigEndian16 (lengthBytes);

                if (length < 2)
                    return std::nullopt;

                // Frame headers: every SOF marker but the huffman table (C4), the extension
                // (C8) and the arithmetic conditioning (CC) that share the range.
                if (code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xc8 && code != 0xcc)
                {
                    std::uint8_t frame[5] {};

                    if (length < 2 + 5 || ! readExactly (stream, frame, 5))
                        return std::nullopt;

                    return sized (Format::jpeg, bigEndian16 (frame + 3), bigEndian16 (frame + 1));
                }

                if (! stream.setPosition (stream.getPosition() + (juce::int64) length - 2))
                    return std::nullopt;
            }

            return std::nullopt;
        }
    }

    std::optional<Header> read (juce::InputStream& stream)
    {
        std::uint8_t start[8] {};

        if (! readExactly (stream, start, 2))
            return std::nullopt;

        if (start[0] == 0xff && start[1] == 0xd8)
            return readJpeg (stream);

        static constexpr std::uint8_t pngSignature[8] { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

        if (! readExactly (stream, start + 2, 6) || std::memcmp (start, pngSignature, 8) != 0)
            return std::nullopt;

        return readPng (stream);
    }

    std::optional<Header> read (const juce::File& file)
    {
        juce::FileInputStream stream (file);

        if (! stream.openedOk())
            return std::nullopt;

        return read (stream);
    }
}
