#pragma once

#include <juce_osc/juce_osc.h>

#include <initializer_list>

// Known-good encodings, written out by hand from the OSC 1.0 rules, shared by the codec and
// the loopback link tests.
namespace oscgolden
{
    inline juce::MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (auto v : values)
        {
            const auto c = (char) v;
            block.append (&c, 1);
        }

        return block;
    }

    /** "/vol" with int32 1, float32 0.5, "hi", blob {1,2,3} and colour 11 22 33 44. */
    inline juce::OSCMessage message()
    {
        juce::OSCMessage m ("/vol");
        m.addInt32 (1);
        m.addFloat32 (0.5f);
        m.addString ("hi");
        m.addBlob (bytesOf ({ 1, 2, 3 }));
        m.addColour ({ 0x11, 0x22, 0x33, 0x44 });
        return m;
    }

    inline juce::MemoryBlock messageBytes()
    {
        return bytesOf ({ '/', 'v', 'o', 'l', 0, 0, 0, 0,
                          ',', 'i', 'f', 's', 'b', 'r', 0, 0,
                          0, 0, 0, 1,
                          0x3f, 0, 0, 0,
                          'h', 'i', 0, 0,
                          0, 0, 0, 3, 1, 2, 3, 0,
                          0x11, 0x22, 0x33, 0x44 });
    }

    /** An "immediately" bundle holding "/ok" with int32 7. */
    inline juce::OSCBundle bundle()
    {
        juce::OSCBundle b;
        b.addElement (juce::OSCMessage ("/ok", (juce::int32) 7));
        return b;
    }

    inline juce::MemoryBlock bundleBytes()
    {
        return bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0,
                          0, 0, 0, 0, 0, 0, 0, 1,
                          0, 0, 0, 12,
                          '/', 'o', 'k', 0,
                          ',', 'i', 0, 0,
                          0, 0, 0, 7 });
    }

    /** The frame on the wire: little-endian length, then the packet. */
    inline juce::MemoryBlock framed (const juce::MemoryBlock& packet)
    {
        const auto n = (juce::uint32) packet.getSize();
        auto frame = bytesOf ({ (int) (n & 0xff), (int) ((n >> 8) & 0xff), (int) ((n >> 16) & 0xff), (int) (n >> 24) });
        frame.append (packet.getData(), packet.getSize());
        return frame;
    }
}
