#include "core/PictureDecoding.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>   // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>

namespace PictureDecoding
{
    namespace
    {
        /** libpng's simplified reader keeps its errors to itself; its rows are straight alpha,
            JUCE's are premultiplied. */
        juce::Image decodePng (const void* data, size_t size)
        {
            png_image png {};
            png.version = PNG_IMAGE_VERSION;

            if (png_image_begin_read_from_memory (&png, data, size) == 0)
                return {};

            png.format = PNG_FORMAT_BGRA;
            juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false);

            {
                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

                if (png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
                {
                    png_image_free (&png);
                    return {};
                }

                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
            }

            return image;
        }

        /** libjpeg's fatal errors must not return: they jump back out of the decoder. */
        struct JpegErrors
        {
            jpeg_error_mgr manager;
            std::jmp_buf leave;
        };

        void leaveJpeg (j_common_ptr decoder) { std::longjmp (reinterpret_cast<JpegErrors*> (decoder->err)->leave, 1); }
        void quietJpeg (j_common_ptr) {}

        /** Between the jump's mark and the jump back there are only C objects: the picture's
            rows are made by the caller. */
        bool readJpegRows (jpeg_decompress_struct& decoder, JpegErrors& errors, const void* data, size_t size,
                           const juce::Image::BitmapData& pixels)
        {
            if (setjmp (errors.leave) != 0)
                return false;

            jpeg_create_decompress (&decoder);
            jpeg_mem_src (&decoder, static_cast<const unsigned char*> (data), (unsigned long) size);

            // The frame header as the library reads it must be the one the picture was sized by.
            if (jpeg_read_header (&decoder, TRUE) != JPEG_HEADER_OK || decoder.image_width != (JDIMENSION) pixels.width
                || decoder.image_height != (JDIMENSION) pixels.height)
                return false;

            decoder.out_color_space = JCS_EXT_BGR;   // JUCE's RGB pixels, byte for byte
            jpeg_start_decompress (&decoder);

            if (decoder.output_components != 3 || decoder.output_width != (JDIMENSION) pixels.width
                || decoder.output_height != (JDIMENSION) pixels.height)
                return false;

            while (decoder.output_scanline < decoder.output_height)
            {
                JSAMPROW row = pixels.getLinePointer ((int) decoder.output_scanline);

                if (jpeg_read_scanlines (&decoder, &row, 1) != 1)
                    return false;
            }

            jpeg_finish_decompress (&decoder);
            return true;
        }

        juce::Image decodeJpeg (const void* data, size_t size, const ImageHeaders::Header& header)
        {
            jpeg_decompress_struct decoder {};
            JpegErrors errors {};
            decoder.err = jpeg_std_error (&errors.manager);
            errors.manager.error_exit = leaveJpeg;
            errors.manager.output_message = quietJpeg;

            juce::Image image (juce::Image::RGB, (int) header.width, (int) header.height, false);
            bool decoded = false;

            {
                const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
                decoded = readJpegRows (decoder, errors, data, size, pixels);
            }

            jpeg_destroy_decompress (&decoder);
            return decoded ? image : juce::Image();
        }
    }

    juce::Image decode (const void* data, size_t size, int maxWidth, int maxHeight)
    {
        juce::MemoryInputStream in (data, size, false);
        const auto header = ImageHeaders::read (in);

        if (! header.has_value() || header->width > (std::uint32_t) maxWidth || header->height > (std::uint32_t) maxHeight)
            return {};

        switch (header->format)
        {
            case ImageHeaders::Format::png: return decodePng (data, size);
            case ImageHeaders::Format::jpeg: return decodeJpeg (data, size, *header);
        }

        return {};
    }

    juce::Image decode (const juce::File& file, int maxWidth, int maxHeight)
    {
        // Only the header is read before the size is known to be within the bound.
        const auto header = ImageHeaders::read (file);

        if (! header.has_value() || header->width > (std::uint32_t) maxWidth || header->height > (std::uint32_t) maxHeight)
            return {};

        juce::MemoryBlock bytes;

        if (! file.loadFileAsData (bytes))
            return {};

        return decode (bytes.getData(), bytes.getSize(), maxWidth, maxHeight);
    }
}
