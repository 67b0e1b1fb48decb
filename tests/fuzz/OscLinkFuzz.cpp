// libFuzzer target for what the video console's OSC link accepts from the wire: the byte
// stream is cut into frames and each frame decoded, exactly as the reader thread does, within
// the connection's own frame limit. The first byte chooses how the rest is split into reads:
// the stream is fed once whole and once in pieces, and both must give the same frames, the
// same keep-alives and the same refusal, since a read may end anywhere in a length or a body.

#include "transport/osc/FrameAssembler.h"
#include "transport/osc/OscLogger.h"
#include "transport/osc/OscPacket.h"
#include "transport/osc/OscTcpConnection.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    /** What one way of feeding the stream gave. */
    struct Outcome
    {
        std::vector<juce::MemoryBlock> frames;
        int keepAlives = 0;
        int oversized = 0;
        bool failed = false;
        bool midFrame = false;
    };

    /** Feeds the bytes in reads of the sizes `nextRead` gives, as the reader thread hands the
        assembler what each socket read returned. */
    template <typename NextRead>
    Outcome feedInReads (const std::uint8_t* data, std::size_t size, NextRead&& nextRead)
    {
        Outcome outcome;
        Osc::FrameAssembler assembler (Osc::TcpConnection::maxFrameSize);

        assembler.onFrame = [&outcome] (const juce::MemoryBlock& frame) {
            outcome.frames.push_back (frame);

            try
            {
                auto packet = Osc::PacketReader::read (frame.getData(), frame.getSize());

                if (auto* message = std::get_if<juce::OSCMessage> (&packet))
                    juce::ignoreUnused (Osc::Logger::describe (*message, false));
            }
            catch (const juce::OSCFormatError&)
            {
            }
        };
        assembler.onKeepAlive = [&outcome] { ++outcome.keepAlives; };
        assembler.onOversizedFrame = [&outcome] (const juce::MemoryBlock& lengthBytes) {
            require (lengthBytes.getSize() == 4);
            ++outcome.oversized;
        };

        for (std::size_t at = 0; at < size;)
        {
            const auto n = std::min (size - at, nextRead());
            const auto accepted = assembler.feed (data + at, n);
            require (accepted == ! assembler.hasFailed());
            at += n;
        }

        outcome.failed = assembler.hasFailed();
        outcome.midFrame = assembler.isMidFrame();
        return outcome;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    // The reads' sizes follow from the first byte: its low bits give the largest read (from four
    // bytes up to the reader's whole buffer of 64 KB), the rest seed the sequence of sizes.
    const auto seed = data[0];
    const std::size_t largestRead = (std::size_t) 4 << (2 * (seed & 7));
    std::uint32_t state = 0x9e3779b9u ^ seed;
    const auto nextRead = [&state, largestRead] {
        state = state * 1664525u + 1013904223u;
        return 1 + (std::size_t) (state >> 8) % largestRead;
    };

    ++data;
    --size;

    const auto whole = feedInReads (data, size, [size] { return std::max (size, (std::size_t) 1); });
    const auto pieces = feedInReads (data, size, nextRead);

    require (whole.frames == pieces.frames);
    require (whole.keepAlives == pieces.keepAlives);
    require (whole.oversized == pieces.oversized && whole.oversized <= 1);
    require (whole.failed == pieces.failed && whole.failed == (whole.oversized == 1));
    require (whole.midFrame == pieces.midFrame);

    // Every frame is a body the stream carried: together they never exceed it.
    std::size_t carried = 0;

    for (const auto& frame : whole.frames)
    {
        require (frame.getSize() > 0 && frame.getSize() <= (std::size_t) Osc::TcpConnection::maxFrameSize);
        carried += frame.getSize() + 4;
    }

    require (carried <= size);
    return 0;
}
