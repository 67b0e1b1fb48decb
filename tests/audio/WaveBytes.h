#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>

namespace audiotest
{
    /** Builds RIFF files byte by byte, damaged ones included. */
    struct WaveBytes
    {
        WaveBytes& word (uint32_t v)
        {
            out.writeInt ((int) v);
            return *this;
        }
        WaveBytes& half (uint16_t v)
        {
            out.writeShort ((short) v);
            return *this;
        }
        WaveBytes& text (const char* fourChars)
        {
            out.write (fourChars, 4);
            return *this;
        }
        WaveBytes& bytes (size_t n, uint8_t v = 0)
        {
            out.writeRepeatedByte (v, n);
            return *this;
        }

        WaveBytes& chunk (const char* id, const juce::MemoryBlock& body, bool pad = true)
        {
            text (id).word ((uint32_t) body.getSize());
            out.write (body.getData(), body.getSize());

            if (pad && (body.getSize() & 1) != 0)
                out.writeByte (0);

            return *this;
        }

        static juce::MemoryBlock pcmFormat (uint16_t channels = 1, uint32_t rate = 48000, uint16_t bits = 16)
        {
            WaveBytes b;
            b.half (1).half (channels).word (rate).word (rate * channels * bits / 8).half ((uint16_t) (channels * bits / 8)).half (bits);
            return b.block();
        }

        static juce::MemoryBlock zeros (size_t n)
        {
            juce::MemoryBlock m (n, true);
            return m;
        }

        /** A whole RIFF/WAVE file around the given chunks; the RIFF size is computed. */
        static juce::MemoryBlock riff (const juce::MemoryBlock& chunks, const char* header = "RIFF", const char* form = "WAVE")
        {
            WaveBytes b;
            b.text (header).word ((uint32_t) chunks.getSize() + 4).text (form);
            b.out.write (chunks.getData(), chunks.getSize());
            return b.block();
        }

        juce::MemoryBlock block() const { return out.getMemoryBlock(); }

        juce::MemoryOutputStream out;
    };
}
