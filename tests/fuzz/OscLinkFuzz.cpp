// libFuzzer target for what the video console's OSC link accepts from the wire: the byte
// stream is cut into frames and each frame decoded, exactly as the reader thread does.

#include "transport/osc/FrameAssembler.h"
#include "transport/osc/OscLogger.h"
#include "transport/osc/OscPacket.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Osc::FrameAssembler assembler (1 << 20);

    assembler.onFrame = [] (const juce::MemoryBlock& frame) {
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

    assembler.feed (data, size);
    return 0;
}
