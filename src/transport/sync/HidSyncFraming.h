#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

/** How synchroniser messages travel in fixed-size HID reports.

    A message of N bytes is cut into 255-byte report payloads: the first starts with N as an
    unsigned 32-bit little-endian number followed by up to 251 message bytes, each further one
    carries up to 255 message bytes, and the last is padded with zeros. The length is the only
    framing: there is no sequence number, checksum or end marker, and a message never shares
    a report with the next one. */
namespace HidSyncFraming
{
    constexpr int payloadBytes = 255;
    constexpr int lengthFieldBytes = 4;
    constexpr int firstReportMessageBytes = payloadBytes - lengthFieldBytes;

    /** No console state comes near this (a whole console tree is a few hundred kilobytes): a
        longer length can only have been read from a garbled report. */
    constexpr std::uint32_t maxIncomingMessageBytes = 8 * 1024 * 1024;

    /** The number of reports a message of this many bytes takes (0 for an empty one). */
    size_t countReports (size_t messageBytes) noexcept;

    /** Cuts one message into report payloads and hands each to the sink in order. An empty
        message, or one too long for the length field, gives nothing. */
    void frameMessage (const void* data, size_t numBytes, const std::function<void (juce::MemoryBlock&&)>& sink);

    /** Puts messages back together from report payloads, one report at a time. */
    class Reassembler
    {
    public:
        /** Takes one report payload. Returns the message it completes, if it completes one.
            A report that starts a message whose length exceeds maxIncomingMessageBytes is
            dropped, and the next report is read as the start of a message again. */
        std::optional<juce::MemoryBlock> addReport (const void* payload, size_t numBytes);

        /** Forgets a message in progress. */
        void reset();

        bool isInMessage() const noexcept { return expectedLength > 0; }
        std::uint32_t getExpectedLength() const noexcept { return expectedLength; }
        /** Reports dropped because their length field could not be true. */
        int getDiscardedReports() const noexcept { return discardedReports; }

    private:
        std::uint32_t expectedLength = 0;
        juce::MemoryOutputStream collected { 256 };
        int discardedReports = 0;
    };
}
