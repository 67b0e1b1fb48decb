#include "transport/sync/HidSyncFraming.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace HidSyncFraming
{
    size_t countReports (size_t messageBytes) noexcept
    {
        if (messageBytes == 0)
            return 0;

        if (messageBytes <= (size_t) firstReportMessageBytes)
            return 1;

        return 1 + (messageBytes - (size_t) firstReportMessageBytes + (size_t) payloadBytes - 1) / (size_t) payloadBytes;
    }

    void frameMessage (const void* data, size_t numBytes, const std::function<void (juce::MemoryBlock&&)>& sink)
    {
        if (data == nullptr || numBytes == 0 || numBytes > std::numeric_limits<std::uint32_t>::max())
            return;

        const auto* bytes = static_cast<const std::uint8_t*> (data);
        size_t sent = 0;

        while (sent < numBytes)
        {
            juce::MemoryBlock report ((size_t) payloadBytes, true);
            auto* out = static_cast<std::uint8_t*> (report.getData());
            size_t room = (size_t) payloadBytes;

            if (sent == 0)
            {
                const auto length = (std::uint32_t) numBytes;

                for (int i = 0; i < lengthFieldBytes; ++i)
                    out[i] = (std::uint8_t) (length >> (8 * i));

                out += lengthFieldBytes;
                room -= (size_t) lengthFieldBytes;
            }

            const auto count = std::min (room, numBytes - sent);
            std::memcpy (out, bytes + sent, count);
            sent += count;
            sink (std::move (report));
        }
    }

    std::optional<juce::MemoryBlock> Reassembler::addReport (const void* payload, size_t numBytes)
    {
        const auto* bytes = static_cast<const std::uint8_t*> (payload);
        numBytes = std::min (numBytes, (size_t) payloadBytes);

        if (expectedLength == 0)
        {
            if (numBytes < (size_t) lengthFieldBytes)
            {
                ++discardedReports;
                return std::nullopt;
            }

            const auto length = juce::ByteOrder::littleEndianInt (bytes);
            bytes += lengthFieldBytes;
            numBytes -= (size_t) lengthFieldBytes;

            if (length > maxIncomingMessageBytes)
            {
                // A length no console sends: this report is garbage, or the middle of a message
                // whose start was lost. Either way nothing of it can be used.
                ++discardedReports;
                return std::nullopt;
            }

            if (length == 0)
                return juce::MemoryBlock();

            expectedLength = length;
            collected.reset();
            collected.preallocate (length);
        }

        const auto stillWanted = (size_t) expectedLength - collected.getDataSize();
        collected.write (bytes, std::min (stillWanted, numBytes));

        if (collected.getDataSize() < (size_t) expectedLength)
            return std::nullopt;

        expectedLength = 0;
        juce::MemoryBlock message (collected.getData(), collected.getDataSize());
        collected.reset();
        return message;
    }

    void Reassembler::reset()
    {
        expectedLength = 0;
        collected.reset();
    }
}
