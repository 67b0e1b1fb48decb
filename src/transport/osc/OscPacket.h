#pragma once

#include <juce_osc/juce_osc.h>

#include <variant>

namespace Osc
{
    /** One decoded OSC packet: a message or a bundle. */
    using Packet = std::variant<juce::OSCMessage, juce::OSCBundle>;

    //==============================================================================
    /** Encodes messages and bundles as OSC 1.0 binary packets.

        Only the five argument types the video console speaks are written: int32, float32,
        string, blob and colour.
    */
    class PacketWriter
    {
    public:
        /** Appends the encoded message. Returns false (with the stream in an unspecified
            state) when the message cannot be encoded. */
        static bool write (juce::MemoryOutputStream& out, const juce::OSCMessage& message);

        /** Appends the encoded bundle, nested bundles included. */
        static bool write (juce::MemoryOutputStream& out, const juce::OSCBundle& bundle);
    };

    //==============================================================================
    /** Decodes one OSC 1.0 binary packet that fills a buffer exactly.

        Every violation of the format throws juce::OSCFormatError: a read past the end, a
        string without its terminator or with non-zero padding, an address juce refuses, a
        missing type-tag string, a tag other than i, f, s, b or r, a malformed bundle
        element, or bytes left over after the packet.
    */
    class PacketReader
    {
    public:
        /** Bundles nest at most this deep; a peer cannot exhaust the stack with nesting. */
        static constexpr int maxBundleDepth = 16;

        static Packet read (const void* data, size_t size);
        static juce::OSCMessage readMessage (const void* data, size_t size);
        static juce::OSCBundle readBundle (const void* data, size_t size);
    };
}
