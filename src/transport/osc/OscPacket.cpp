#include "transport/osc/OscPacket.h"

#include "core/Utf8Text.h"

#include <cstring>
#include <limits>

namespace Osc
{
    namespace
    {
        constexpr const char* bundleTag = "#bundle";

        //==============================================================================
        struct Encoder
        {
            juce::MemoryOutputStream& out;

            bool int32 (juce::int32 v) { return out.writeIntBigEndian (v); }
            bool uint64 (juce::uint64 v) { return out.writeInt64BigEndian ((juce::int64) v); }
            bool float32 (float v) { return out.writeFloatBigEndian (v); }

            bool padTo4 (size_t written)
            {
                static constexpr char zeros[4] {};
                const auto pad = (4 - (written % 4)) % 4;
                return pad == 0 || out.write (zeros, pad);
            }

            // A string's bytes, then one to four zeros.
            bool string (const juce::String& s)
            {
                const auto utf8 = s.toRawUTF8();
                const auto len = std::strlen (utf8);
                static constexpr char zeros[4] {};
                return out.write (utf8, len) && out.write (zeros, 4 - (len % 4));
            }

            bool blob (const juce::MemoryBlock& b)
            {
                if (b.getSize() > (size_t) std::numeric_limits<juce::int32>::max())
                    return false;

                return int32 ((juce::int32) b.getSize())
                    && (b.isEmpty() || out.write (b.getData(), b.getSize()))
                    && padTo4 (b.getSize());
            }

            bool argument (const juce::OSCArgument& arg)
            {
                if (arg.isInt32()) return int32 (arg.getInt32());
                if (arg.isFloat32()) return float32 (arg.getFloat32());
                if (arg.isString()) return string (arg.getString());
                if (arg.isBlob()) return blob (arg.getBlob());

                if (arg.isColour())
                {
                    const auto c = arg.getColour();
                    const juce::uint8 bytes[4] { c.red, c.green, c.blue, c.alpha };
                    return out.write (bytes, 4);
                }

                return false;
            }

            bool message (const juce::OSCMessage& m)
            {
                juce::String tags (",");

                for (const auto& arg : m)
                {
                    if (! juce::OSCTypes::isSupportedType (arg.getType()))
                        return false;

                    tags << juce::String::charToString ((juce::juce_wchar) (unsigned char) arg.getType());
                }

                if (! string (m.getAddressPattern().toString()) || ! string (tags))
                    return false;

                for (const auto& arg : m)
                    if (! argument (arg))
                        return false;

                return true;
            }

            // An element is written behind a placeholder size that is patched once known.
            template <typename Element>
            bool sizedElement (const Element& element)
            {
                const auto sizePosition = out.getPosition();

                if (! int32 (0))
                    return false;

                const auto start = out.getPosition();

                if (! encode (element))
                    return false;

                const auto size = out.getPosition() - start;

                if (size > std::numeric_limits<juce::int32>::max())
                    return false;

                const auto end = out.getPosition();
                return out.setPosition (sizePosition)
                    && int32 ((juce::int32) size)
                    && out.setPosition (end);
            }

            bool bundle (const juce::OSCBundle& b)
            {
                if (! string (bundleTag) || ! uint64 (b.getTimeTag().getRawTimeTag()))
                    return false;

                for (const auto& element : b)
                {
                    const bool ok = element.isMessage() ? sizedElement (element.getMessage())
                                                        : sizedElement (element.getBundle());
                    if (! ok)
                        return false;
                }

                return true;
            }

            bool encode (const juce::OSCMessage& m) { return message (m); }
            bool encode (const juce::OSCBundle& b) { return bundle (b); }
        };

        //==============================================================================
        [[noreturn]] void fail (const char* what)
        {
            throw juce::OSCFormatError (juce::String ("OSC format error: ") + what);
        }

        struct Decoder
        {
            const char* data;
            size_t size;
            size_t pos = 0;

            size_t remaining() const { return size - pos; }

            const char* take (size_t n, const char* what)
            {
                if (n > remaining())
                    fail (what);

                auto p = data + pos;
                pos += n;
                return p;
            }

            juce::uint32 uint32()
            {
                juce::uint32 v;
                std::memcpy (&v, take (4, "truncated 32-bit value"), 4);
                return juce::ByteOrder::swapIfLittleEndian (v);
            }

            juce::int32 int32() { return (juce::int32) uint32(); }

            float float32()
            {
                const auto bits = uint32();
                float f;
                std::memcpy (&f, &bits, 4);
                return f;
            }

            juce::uint64 uint64()
            {
                juce::uint64 v;
                std::memcpy (&v, take (8, "truncated time tag"), 8);
                return juce::ByteOrder::swapIfLittleEndian (v);
            }

            struct RawString
            {
                const char* text;
                size_t length;

                bool operator== (const char* other) const { return std::strlen (other) == length && std::memcmp (text, other, length) == 0; }
            };

            // A string's bytes up to its terminator, with the padding checked.
            RawString rawString()
            {
                const auto start = data + pos;
                const auto terminator = static_cast<const char*> (std::memchr (start, 0, remaining()));

                if (terminator == nullptr)
                    fail ("string without its terminating zero");

                const auto len = (size_t) (terminator - start);
                const auto padded = (len / 4 + 1) * 4;
                const auto bytes = take (padded, "string padding missing");

                for (auto i = len; i < padded; ++i)
                    if (bytes[i] != 0)
                        fail ("non-zero string padding");

                return { bytes, len };
            }

            // Text arguments must be well-formed UTF-8: juce walks strings by their lead bytes,
            // and a truncated sequence would lead it past the end.
            juce::String string()
            {
                const auto raw = rawString();

                if (! isStrictUtf8 (raw.text, (size_t) raw.length))
                    fail ("string is not valid UTF-8");

                return juce::String::fromUTF8 (raw.text, (int) raw.length);
            }

            // Addresses are printable ASCII; juce checks the characters it allows after that.
            juce::OSCAddressPattern addressPattern()
            {
                const auto raw = rawString();

                for (size_t i = 0; i < raw.length; ++i)
                    if (raw.text[i] < 0x21 || raw.text[i] > 0x7e)
                        fail ("address holds a character outside printable ASCII");

                return juce::OSCAddressPattern (juce::String (juce::CharPointer_ASCII (raw.text), raw.length));
            }

            juce::MemoryBlock blob()
            {
                const auto n = int32();

                if (n < 0)
                    fail ("negative blob size");

                const auto padded = ((size_t) n + 3) / 4 * 4;
                const auto bytes = take (padded, "truncated blob");
                return juce::MemoryBlock (bytes, (size_t) n);
            }

            juce::OSCArgument argument (char tag)
            {
                switch (tag)
                {
                    case 'i': return juce::OSCArgument (int32());
                    case 'f': return juce::OSCArgument (float32());
                    case 's': return juce::OSCArgument (string());
                    case 'b': return juce::OSCArgument (blob());
                    case 'r':
                    {
                        const auto c = reinterpret_cast<const juce::uint8*> (take (4, "truncated colour"));
                        return juce::OSCArgument (juce::OSCColour { c[0], c[1], c[2], c[3] });
                    }
                    default:
                        fail ("unsupported type tag");
                }
            }

            juce::OSCMessage message()
            {
                if (remaining() == 0 || data[pos] != '/')
                    fail ("a message must begin with '/'");

                juce::OSCMessage m { addressPattern() };

                if (remaining() == 0 || data[pos] != ',')
                    fail ("missing type-tag string");

                const auto tags = rawString();

                for (size_t i = 1; i < tags.length; ++i)
                {
                    if (! juce::OSCTypes::isSupportedType (tags.text[i]))
                        fail ("unsupported type tag");

                    m.addArgument (argument (tags.text[i]));
                }

                return m;
            }

            juce::OSCBundle bundle (int depth)
            {
                if (depth > PacketReader::maxBundleDepth)
                    fail ("bundles nested too deeply");

                if (! (rawString() == bundleTag))
                    fail ("a bundle must begin with \"#bundle\"");

                juce::OSCBundle b { juce::OSCTimeTag { uint64() } };

                while (remaining() > 0)
                {
                    const auto elementSize = int32();

                    if (elementSize < 4 || (size_t) elementSize > remaining())
                        fail ("bundle element size out of range");

                    Decoder inner { data + pos, (size_t) elementSize };
                    pos += (size_t) elementSize;

                    if (inner.data[0] == '/')
                        b.addElement (inner.wholeMessage());
                    else if (inner.data[0] == '#')
                        b.addElement (inner.wholeBundle (depth + 1));
                    else
                        fail ("a bundle element must be a message or a bundle");
                }

                return b;
            }

            void expectEnd()
            {
                if (remaining() != 0)
                    fail ("bytes left over after the packet");
            }

            juce::OSCMessage wholeMessage()
            {
                auto m = message();
                expectEnd();
                return m;
            }

            juce::OSCBundle wholeBundle (int depth)
            {
                auto b = bundle (depth);
                expectEnd();
                return b;
            }
        };
    }

    //==============================================================================
    bool PacketWriter::write (juce::MemoryOutputStream& out, const juce::OSCMessage& message)
    {
        return Encoder { out }.message (message);
    }

    bool PacketWriter::write (juce::MemoryOutputStream& out, const juce::OSCBundle& bundle)
    {
        return Encoder { out }.bundle (bundle);
    }

    //==============================================================================
    Packet PacketReader::read (const void* data, size_t size)
    {
        if (size == 0 || data == nullptr)
            fail ("empty packet");

        const auto first = *static_cast<const char*> (data);

        if (first == '/')
            return readMessage (data, size);

        if (first == '#')
            return readBundle (data, size);

        fail ("a packet must begin with '/' or '#'");
    }

    juce::OSCMessage PacketReader::readMessage (const void* data, size_t size)
    {
        return Decoder { static_cast<const char*> (data), size }.wholeMessage();
    }

    juce::OSCBundle PacketReader::readBundle (const void* data, size_t size)
    {
        return Decoder { static_cast<const char*> (data), size }.wholeBundle (0);
    }
}
