#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Osc
{
    /** Cuts the video console's TCP byte stream into frames.

        Each frame is a 4-byte signed little-endian length N followed by N bytes holding one
        OSC packet; N of 0 or less is a keep-alive and carries nothing. Bytes may arrive in
        any pieces: a length or a body split across reads is assembled, never lost.

        A length above the limit is refused rather than trusted: the stream cannot be
        resynchronised after it, so the assembler stops and reports it once.
    */
    class FrameAssembler
    {
    public:
        /** The largest frame accepted. Commands and meter readings are a few hundred bytes,
            but a show document has no limit of its own: this one only keeps a garbled length
            from claiming the memory it names. Files travel over SFTP. */
        static constexpr int defaultMaxFrameSize = 64 * 1024 * 1024;

        explicit FrameAssembler (int maxFrameSize = defaultMaxFrameSize);

        /** Called with each complete frame body. */
        std::function<void (const juce::MemoryBlock&)> onFrame;

        /** Called with each keep-alive (a frame of length 0 or less). */
        std::function<void()> onKeepAlive;

        /** Called once with the four length bytes of a frame that exceeds the limit. */
        std::function<void (const juce::MemoryBlock&)> onOversizedFrame;

        /** Consumes bytes. Returns false once an oversized frame has been met; everything
            after it is ignored. */
        bool feed (const void* data, size_t size);

        /** True while a frame (its length or its body) has only partly arrived. */
        bool isMidFrame() const noexcept { return headerFill > 0 || inBody; }

        bool hasFailed() const noexcept { return failed; }

        static juce::int32 readLength (const void* fourBytes) noexcept;
        static void writeLength (void* fourBytes, juce::int32 length) noexcept;

    private:
        const int maxFrameSize;
        char header[4] {};
        size_t headerFill = 0;
        bool inBody = false;
        size_t bodyExpected = 0;
        juce::MemoryBlock body;
        size_t bodyFill = 0;
        bool failed = false;
    };
}
