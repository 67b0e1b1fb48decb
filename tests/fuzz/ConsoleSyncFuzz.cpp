// libFuzzer target: what a console sends, as the application receives it. The input is a
// stream of report payloads, put back together as the HID connection does and applied to a
// synchronised mirror; the whole input is also applied as one message.

#include "model/ConsoleIds.h"
#include "model/SyncTree.h"
#include "transport/sync/HidSyncFraming.h"

#include <cstddef>
#include <cstdint>

namespace
{
    /** A client mirror that already holds a small console tree and asks for nothing. */
    struct Mirror : public SyncTree
    {
        Mirror()
        {
            juce::ValueTree tree (ConsoleIds::Velmaro);
            tree.appendChild (juce::ValueTree (ConsoleIds::GUI, { { ConsoleIds::selectedBank, 1 } }), nullptr);
            juce::ValueTree pads (ConsoleIds::SOUNDPADS);
            pads.appendChild (juce::ValueTree (ConsoleIds::PAD, { { ConsoleIds::padIdx, 0 }, { ConsoleIds::padName, "Pad" } }), nullptr);
            tree.appendChild (pads, nullptr);

            juce::MemoryOutputStream out;
            out.writeByte (2);
            tree.writeToStream (out);
            applyIncomingMessage (out.getData(), out.getDataSize());
        }

        void sendMessage (const void*, size_t) override {}
        bool isClient() const override { return true; }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    Mirror mirror;
    HidSyncFraming::Reassembler reassembler;

    for (size_t at = 0; at < size; at += HidSyncFraming::payloadBytes)
    {
        const auto count = std::min ((size_t) HidSyncFraming::payloadBytes, size - at);

        if (auto message = reassembler.addReport (data + at, count))
            mirror.applyIncomingMessage (message->getData(), message->getSize());
    }

    Mirror whole;
    whole.applyIncomingMessage (data, size);
    return 0;
}
