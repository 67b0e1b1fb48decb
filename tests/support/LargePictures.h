#pragma once

#include <juce_core/juce_core.h>

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport
{
    /** A black RGB PNG of any size, written row by row without holding the picture: a file of
        16,000 x 16,000 pixels is about 750 KB, as a console's or a user's file can be. A
        decoder that takes it whole needs width x height x 4 bytes. True when written. */
    inline bool writeBlankPng (const juce::File& file, std::uint32_t width, std::uint32_t height)
    {
        juce::FileOutputStream out (file);

        if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
            return false;

        const auto put32 = [] (std::vector<std::uint8_t>& v, std::uint32_t x) {
            for (int shift = 24; shift >= 0; shift -= 8)
                v.push_back ((std::uint8_t) (x >> shift));
        };

        const auto writeChunk = [&] (const char* type, const std::vector<std::uint8_t>& data) {
            std::vector<std::uint8_t> chunk;
            put32 (chunk, (std::uint32_t) data.size());
            chunk.insert (chunk.end(), type, type + 4);
            chunk.insert (chunk.end(), data.begin(), data.end());
            put32 (chunk, (std::uint32_t) crc32 (0L, chunk.data() + 4, (uInt) (chunk.size() - 4)));
            return out.write (chunk.data(), chunk.size());
        };

        static constexpr std::uint8_t signature[8] { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
        out.write (signature, sizeof (signature));

        std::vector<std::uint8_t> header;
        put32 (header, width);
        put32 (header, height);
        header.insert (header.end(), { 8, 2, 0, 0, 0 });   // 8 bits, RGB, deflate, no filter, no interlace

        if (! writeChunk ("IHDR", header))
            return false;

        // Every row is its filter byte and zeros; the compressed stream goes out in chunks.
        z_stream z {};

        // Runs of zeros: run-length matches alone compress them as well as the default, fast.
        if (deflateInit2 (&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
            return false;

        const std::vector<std::uint8_t> row ((size_t) width * 3 + 1, 0);
        std::vector<std::uint8_t> compressed (1 << 16);
        bool ok = true;

        const auto drain = [&] (int flush) {
            int status = Z_OK;

            do
            {
                z.next_out = compressed.data();
                z.avail_out = (uInt) compressed.size();
                status = deflate (&z, flush);
                const auto produced = compressed.size() - z.avail_out;

                if (produced > 0)
                    ok = ok && writeChunk ("IDAT", std::vector<std::uint8_t> (compressed.begin(), compressed.begin() + (long) produced));
            } while (z.avail_out == 0 && status != Z_STREAM_END);
        };

        for (std::uint32_t y = 0; y < height && ok; ++y)
        {
            z.next_in = const_cast<Bytef*> (row.data());
            z.avail_in = (uInt) row.size();
            drain (Z_NO_FLUSH);
        }

        drain (Z_FINISH);
        deflateEnd (&z);
        return ok && writeChunk ("IEND", {});
    }

    /** writeBlankPng's file of that size, made once for every test process of the machine's
        user (a second made at the same time replaces the first whole), so that each test
        that needs one does not spend seconds deflating it. */
    inline juce::File cachedBlankPng (std::uint32_t width, std::uint32_t height)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmaro-test-pictures");
        const auto file = folder.getChildFile ("blank-" + juce::String (width) + "x" + juce::String (height) + ".png");

        if (file.existsAsFile())
            return file;

        folder.createDirectory();
        juce::TemporaryFile fresh (file);

        if (! writeBlankPng (fresh.getFile(), width, height) || ! fresh.overwriteTargetFileWithTemporary())
            return {};

        return file;
    }
}
