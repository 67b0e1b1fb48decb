#include "transport/osc/FrameAssembler.h"

#include <algorithm>
#include <cstring>

namespace Osc
{
    FrameAssembler::FrameAssembler (int maxSize) : maxFrameSize (maxSize) {}

    juce::int32 FrameAssembler::readLength (const void* fourBytes) noexcept
    {
        return (juce::int32) juce::ByteOrder::littleEndianInt (fourBytes);
    }

    void FrameAssembler::writeLength (void* fourBytes, juce::int32 length) noexcept
    {
        const auto le = juce::ByteOrder::swapIfBigEndian ((juce::uint32) length);
        std::memcpy (fourBytes, &le, 4);
    }

    bool FrameAssembler::feed (const void* data, size_t size)
    {
        auto src = static_cast<const char*> (data);

        while (size > 0 && ! failed)
        {
            if (! inBody)
            {
                const auto n = std::min (size, sizeof (header) - headerFill);
                std::memcpy (header + headerFill, src, n);
                headerFill += n;
                src += n;
                size -= n;

                if (headerFill < sizeof (header))
                    break;

                headerFill = 0;
                const auto length = readLength (header);

                if (length <= 0)
                {
                    if (onKeepAlive != nullptr)
                        onKeepAlive();

                    continue;
                }

                if (length > maxFrameSize)
                {
                    failed = true;

                    if (onOversizedFrame != nullptr)
                        onOversizedFrame (juce::MemoryBlock (header, sizeof (header)));

                    return false;
                }

                inBody = true;
                bodyExpected = (size_t) length;
                bodyFill = 0;
                // The body grows as its bytes arrive, so a large announced length costs nothing
                // until the peer really sends it.
                body.setSize (std::min (bodyExpected, (size_t) 65536), false);
            }

            const auto n = std::min (size, bodyExpected - bodyFill);

            if (body.getSize() < bodyFill + n)
                body.setSize (std::min (bodyExpected, std::max (bodyFill + n, body.getSize() * 2)), false);

            body.copyFrom (src, (int) bodyFill, n);
            bodyFill += n;
            src += n;
            size -= n;

            if (bodyFill == bodyExpected)
            {
                inBody = false;
                body.setSize (bodyExpected, false);

                if (onFrame != nullptr)
                    onFrame (body);
            }
        }

        return ! failed;
    }
}
