#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** The size of a picture as its file's header states it, read without decoding the picture:
    a file from outside may claim any size, and decoding it whole to learn that size costs
    width x height x 4 bytes and the time to fill them. */
namespace ImageHeaders
{
    /** The formats the console takes (its pictures are ".png", ".jpg" and ".jpeg"). */
    enum class Format
    {
        png,
        jpeg
    };

    struct Header
    {
        Format format = Format::png;
        std::uint32_t width = 0, height = 0;
    };

    /** The header of a PNG (its IHDR chunk, checked by its CRC) or a JPEG (its first frame
        header) at the stream's current position; nothing for any other content (a GIF too: the
        size its screen states need not be the size of its pictures), a damaged header, or a
        size of 0. Reads only the header's bytes: a
        JPEG's segments before its frame header are skipped by their lengths, at most
        maxJpegSegments of them (and as many fill bytes before a marker). */
    std::optional<Header> read (juce::InputStream& stream);

    /** The same for a file; nothing when it cannot be opened. */
    std::optional<Header> read (const juce::File& file);

    /** The most JPEG segments passed over on the way to the frame header. */
    inline constexpr int maxJpegSegments = 1024;
}
