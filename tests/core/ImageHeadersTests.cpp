// A picture's size from its header: PNG and JPEG as JUCE writes them and as a file from outside
// may hold them, and what is no header at all; and the pictures decoded through the libraries'
// own error handling.

#include "core/ImageHeaders.h"
#include "core/PictureDecoding.h"
#include "support/LargePictures.h"
#include "support/TempFolder.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace imageheaderstests
{
    using Bytes = std::vector<std::uint8_t>;
    using ImageHeaders::Format;

    Bytes written (juce::ImageFileFormat& format, int width, int height)
    {
        juce::Image image (juce::Image::RGB, width, height, true);
        juce::MemoryOutputStream out;
        format.writeImageToStream (image, out);
        const auto* data = static_cast<const std::uint8_t*> (out.getData());
        return Bytes (data, data + out.getDataSize());
    }

    Bytes operator+ (Bytes a, const Bytes& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    std::optional<ImageHeaders::Header> headerOf (const Bytes& bytes)
    {
        juce::MemoryInputStream in (bytes.data(), bytes.size(), false);
        return ImageHeaders::read (in);
    }

    /** A JPEG's start, the given segments, and a baseline frame header of that size. */
    Bytes jpegWith (const Bytes& before, std::uint16_t width, std::uint16_t height, std::uint8_t frameMarker = 0xc0)
    {
        Bytes b { 0xff, 0xd8 };
        b.insert (b.end(), before.begin(), before.end());
        b.insert (b.end(), { 0xff, frameMarker, 0x00, 0x11, 0x08, (std::uint8_t) (height >> 8), (std::uint8_t) height,
                             (std::uint8_t) (width >> 8), (std::uint8_t) width, 0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 });
        return b;
    }

    /** A segment of that marker holding `size` bytes. */
    Bytes segment (std::uint8_t marker, size_t size)
    {
        Bytes b { 0xff, marker, (std::uint8_t) ((size + 2) >> 8), (std::uint8_t) (size + 2) };
        b.resize (b.size() + size, 0x20);
        return b;
    }

    Bytes gif (std::uint16_t width, std::uint16_t height)
    {
        return { 'G', 'I', 'F', '8', '9', 'a', (std::uint8_t) width, (std::uint8_t) (width >> 8), (std::uint8_t) height, (std::uint8_t) (height >> 8), 0, 0, 0 };
    }

    TEST (ImageHeaders, SizesComeFromTheHeaderOfEachFormatAndNothingElseReads)
    {
        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        auto badCrc = written (png, 40, 30);
        badCrc[29] ^= 0x01;
        auto pngOfZero = written (png, 1, 1);
        const Bytes app0 = segment (0xe0, 14), exif = segment (0xe1, 60000), table = segment (0xc4, 30);

        const struct Case
        {
            const char* what;
            Bytes bytes;
            std::optional<ImageHeaders::Header> expected;
        } cases[] = {
            { "PNG as JUCE writes it", written (png, 640, 360), ImageHeaders::Header { Format::png, 640, 360 } },
            { "JPEG as JUCE writes it", written (jpeg, 1920, 1080), ImageHeaders::Header { Format::jpeg, 1920, 1080 } },
            { "JPEG after APP segments, a table and fill bytes", jpegWith (app0 + exif + table + Bytes { 0xff, 0xff, 0xff }, 60000, 50000),
              ImageHeaders::Header { Format::jpeg, 60000, 50000 } },
            { "progressive JPEG", jpegWith (app0, 300, 200, 0xc2), ImageHeaders::Header { Format::jpeg, 300, 200 } },
            { "GIF (its screen's size is not its pictures')", gif (17, 9), std::nullopt },
            { "PNG whose header chunk fails its CRC", badCrc, std::nullopt },
            { "PNG cut inside its header", Bytes (pngOfZero.begin(), pngOfZero.begin() + 20), std::nullopt },
            { "JPEG without a frame header before its scan", Bytes { 0xff, 0xd8, 0xff, 0xda, 0x00, 0x02 }, std::nullopt },
            { "JPEG segment of length 1", Bytes { 0xff, 0xd8, 0xff, 0xe0, 0x00, 0x01 }, std::nullopt },
            { "JPEG of width 0", jpegWith (app0, 0, 200), std::nullopt },
            { "text", Bytes { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e' }, std::nullopt },
            { "nothing", Bytes {}, std::nullopt },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto header = headerOf (c.bytes);
            ASSERT_EQ (header.has_value(), c.expected.has_value());

            if (header.has_value())
            {
                EXPECT_EQ (header->format, c.expected->format);
                EXPECT_EQ (header->width, c.expected->width);
                EXPECT_EQ (header->height, c.expected->height);
            }
        }
    }

    TEST (ImageHeaders, AJpegOfEndlessSegmentsOrFillBytesIsGivenUpBounded)
    {
        Bytes many { 0xff, 0xd8 };

        for (int i = 0; i < ImageHeaders::maxJpegSegments + 1; ++i)
        {
            const auto s = segment (0xe2, 1);
            many.insert (many.end(), s.begin(), s.end());
        }

        const auto late = jpegWith (Bytes (many.begin() + 2, many.end()), 10, 10);
        EXPECT_FALSE (headerOf (late).has_value()) << "the frame header comes after too many segments";

        Bytes fill { 0xff, 0xd8 };
        fill.resize (1 << 20, 0xff);
        EXPECT_FALSE (headerOf (fill).has_value());
    }

    TEST (ImageHeaders, APngOfSixteenThousandPixelsSquareIsSizedFromAFileOfKilobytes)
    {
        testsupport::ScopedTempFolder folder ("velmaro-image-headers");
        const auto file = testsupport::cachedBlankPng (16000, 16000);
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_LT (file.getSize(), 2 * 1024 * 1024);

        const auto header = ImageHeaders::read (file);
        ASSERT_TRUE (header.has_value());
        EXPECT_EQ (header->width, 16000u);
        EXPECT_EQ (header->height, 16000u);

        // The writer makes real pictures: a small one decodes whole.
        const auto small = folder.file ("small.png");
        ASSERT_TRUE (testsupport::writeBlankPng (small, 33, 7));
        const auto image = juce::ImageFileFormat::loadFrom (small);
        EXPECT_EQ (image.getWidth(), 33);
        EXPECT_EQ (image.getHeight(), 7);
        EXPECT_FALSE (ImageHeaders::read (folder.file ("missing.png")).has_value());
    }

    TEST (PictureDecoding, PicturesDecodeAtTheirHeadersSizeAndDamageOrExcessGivesNone)
    {
        juce::PNGImageFormat png;
        juce::JPEGImageFormat jpeg;
        const auto pngBytes = written (png, 40, 30);
        const auto jpegBytes = written (jpeg, 64, 48);

        // A PNG whose last chunk fails its CRC: the system library's fatal error, which JUCE's
        // own loader does not survive.
        auto badEnd = pngBytes;
        badEnd[badEnd.size() - 1] ^= 0x55;
        auto badData = pngBytes;
        badData[badData.size() - 20] ^= 0xff;

        const struct Case
        {
            const char* what;
            Bytes bytes;
            int width, height;   // 0: no picture
        } cases[] = {
            { "PNG", pngBytes, 40, 30 },
            { "JPEG", jpegBytes, 64, 48 },
            { "PNG whose end chunk fails its CRC (its picture is whole)", badEnd, 40, 30 },
            { "PNG whose picture data is damaged", badData, 0, 0 },
            { "PNG cut in its picture data", Bytes (pngBytes.begin(), pngBytes.begin() + (long) pngBytes.size() / 2), 0, 0 },
            { "JPEG cut after its frame header", Bytes (jpegBytes.begin(), jpegBytes.begin() + (long) jpegBytes.size() / 3), 0, 0 },
            { "JPEG with a frame header and nothing else", jpegWith ({}, 64, 48), 0, 0 },
            { "PNG larger than asked for", written (png, 200, 30), 0, 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto image = PictureDecoding::decode (c.bytes.data(), c.bytes.size(), 100, 100);
            EXPECT_EQ (image.getWidth(), c.width);
            EXPECT_EQ (image.getHeight(), c.height);
        }

        // A sound file decodes to the pixels JUCE's own loader gives it (alpha premultiplied
        // the same way).
        juce::Image picture (juce::Image::ARGB, 4, 2, true);
        picture.setPixelAt (1, 1, juce::Colour (0x80ff0000));
        picture.setPixelAt (3, 0, juce::Colours::blue);
        juce::MemoryOutputStream out;
        png.writeImageToStream (picture, out);
        const auto back = PictureDecoding::decode (out.getData(), out.getDataSize(), 100, 100);
        const auto juces = juce::ImageFileFormat::loadFrom (out.getData(), out.getDataSize());
        ASSERT_EQ (back.getWidth(), 4);
        ASSERT_EQ (juces.getWidth(), 4);

        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (back.getPixelAt (x, y), juces.getPixelAt (x, y)) << x << "," << y;

        const auto jpegBack = PictureDecoding::decode (jpegBytes.data(), jpegBytes.size(), 100, 100);
        const auto jpegJuces = juce::ImageFileFormat::loadFrom (jpegBytes.data(), jpegBytes.size());
        EXPECT_EQ (jpegBack.getPixelAt (10, 10), jpegJuces.getPixelAt (10, 10));
    }
}
