// libFuzzer target for a picture as the show logo, the media check and the thumbnails read it:
// the size comes from the header alone, and a picture no larger than the console's frame is
// decoded as they decode it. Besides memory safety it checks that whatever decodes has the size
// its header states, and that nothing larger than the frame is ever decoded.

#include "core/ImageHeaders.h"
#include "core/PictureDecoding.h"

#include <cstddef>
#include <cstdint>

namespace
{
    void holds (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    constexpr std::uint32_t frameWidth = 1920, frameHeight = 1080;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto header = ImageHeaders::read (in);

    if (! header.has_value())
        return 0;

    holds (header->width > 0 && header->height > 0);

    const auto image = PictureDecoding::decode (data, size, (int) frameWidth, (int) frameHeight);

    if (header->width > frameWidth || header->height > frameHeight)
        holds (image.isNull());
    else if (image.isValid())
        holds ((std::uint32_t) image.getWidth() == header->width && (std::uint32_t) image.getHeight() == header->height);

    return 0;
}
