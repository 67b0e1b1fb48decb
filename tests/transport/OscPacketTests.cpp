#include "transport/osc/FrameAssembler.h"
#include "transport/osc/OscPacket.h"
#include "transport/OscGoldenPackets.h"

#include <gtest/gtest.h>

using oscgolden::bytesOf;

namespace
{
    juce::MemoryBlock encode (const juce::OSCMessage& m)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (Osc::PacketWriter::write (out, m));
        return out.getMemoryBlock();
    }

    juce::MemoryBlock encode (const juce::OSCBundle& b)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (Osc::PacketWriter::write (out, b));
        return out.getMemoryBlock();
    }
}

static const juce::MemoryBlock goldenMessage = oscgolden::messageBytes();
static const juce::MemoryBlock goldenBundle = oscgolden::bundleBytes();

TEST (OscPacket, EncodesEveryArgumentTypeAsGoldenBytes)
{
    EXPECT_EQ (encode (oscgolden::message()), goldenMessage);
}

TEST (OscPacket, EncodesBundleWithSizedElementsAsGoldenBytes)
{
    EXPECT_EQ (encode (oscgolden::bundle()), goldenBundle);
}

TEST (OscPacket, DecodesGoldenMessageIntoEveryArgumentType)
{
    const auto m = Osc::PacketReader::readMessage (goldenMessage.getData(), goldenMessage.getSize());

    EXPECT_EQ (m.getAddressPattern().toString(), "/vol");
    ASSERT_EQ (m.size(), 5);
    EXPECT_EQ (m[0].getInt32(), 1);
    EXPECT_EQ (m[1].getFloat32(), 0.5f);
    EXPECT_EQ (m[2].getString(), "hi");
    EXPECT_EQ (m[3].getBlob(), bytesOf ({ 1, 2, 3 }));
    EXPECT_EQ (m[4].getColour().toInt32(), (juce::OSCColour { 0x11, 0x22, 0x33, 0x44 }.toInt32()));
}

TEST (OscPacket, NestedBundlesAndEdgeValuesSurviveRoundTrip)
{
    juce::OSCMessage edge ("/edge");
    edge.addInt32 (std::numeric_limits<juce::int32>::min());
    edge.addFloat32 (-0.0f);
    edge.addString ("");
    edge.addString ("abcd");   // exactly four bytes: four zeros follow
    edge.addString (juce::String (juce::CharPointer_UTF8 ("K\xc3\xa4se")));
    edge.addBlob ({});

    juce::OSCBundle inner (juce::OSCTimeTag (0x0102030405060708ull));
    inner.addElement (edge);

    juce::OSCBundle outer;
    outer.addElement (juce::OSCMessage ("/first"));
    outer.addElement (inner);

    const auto bytes = encode (outer);
    ASSERT_EQ (bytes.getSize() % 4, 0u);

    const auto packet = Osc::PacketReader::read (bytes.getData(), bytes.getSize());
    const auto& b = std::get<juce::OSCBundle> (packet);

    ASSERT_EQ (b.size(), 2);
    EXPECT_TRUE (b[0].isMessage());
    EXPECT_TRUE (b[0].getMessage().isEmpty());
    ASSERT_TRUE (b[1].isBundle());
    EXPECT_EQ (b[1].getBundle().getTimeTag().getRawTimeTag(), 0x0102030405060708ull);

    const auto& m = b[1].getBundle()[0].getMessage();
    ASSERT_EQ (m.size(), 6);
    EXPECT_EQ (m[0].getInt32(), std::numeric_limits<juce::int32>::min());
    EXPECT_TRUE (std::signbit (m[1].getFloat32()));
    EXPECT_EQ (m[2].getString(), "");
    EXPECT_EQ (m[3].getString(), "abcd");
    EXPECT_EQ (m[4].getString(), juce::String (juce::CharPointer_UTF8 ("K\xc3\xa4se")));
    EXPECT_TRUE (m[5].getBlob().isEmpty());

    // And the re-encoding is byte for byte the same.
    EXPECT_EQ (encode (b), bytes);
}

struct MalformedPacket
{
    const char* what;
    juce::MemoryBlock bytes;

    friend void PrintTo (const MalformedPacket& p, std::ostream* os) { *os << p.what; }
};

class OscPacketRejects : public ::testing::TestWithParam<MalformedPacket>
{};

TEST_P (OscPacketRejects, MalformedPacketAsFormatError)
{
    const auto& bytes = GetParam().bytes;
    EXPECT_THROW (Osc::PacketReader::read (bytes.getData(), bytes.getSize()), juce::OSCFormatError);
}

static juce::MemoryBlock withTrailingZeros (juce::MemoryBlock b, size_t n)
{
    b.ensureSize (b.getSize() + n, true);
    return b;
}

static juce::MemoryBlock nestedBundles (int depth)
{
    juce::OSCBundle b;
    b.addElement (juce::OSCMessage ("/deep"));

    for (int i = 0; i < depth; ++i)
    {
        juce::OSCBundle outer;
        outer.addElement (b);
        b = outer;
    }

    juce::MemoryOutputStream out;
    Osc::PacketWriter::write (out, b);
    return out.getMemoryBlock();
}

INSTANTIATE_TEST_SUITE_P (
    OscPacket, OscPacketRejects,
    ::testing::Values (
        MalformedPacket { "empty", {} },
        MalformedPacket { "neither message nor bundle", bytesOf ({ 'x', 0, 0, 0, ',', 0, 0, 0 }) },
        MalformedPacket { "no type tags", bytesOf ({ '/', 'a', 0, 0 }) },
        MalformedPacket { "type tags without comma", bytesOf ({ '/', 'a', 0, 0, 'i', 0, 0, 0, 0, 0, 0, 1 }) },
        MalformedPacket { "double tag", bytesOf ({ '/', 'a', 0, 0, ',', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }) },
        MalformedPacket { "true tag", bytesOf ({ '/', 'a', 0, 0, ',', 'T', 0, 0 }) },
        MalformedPacket { "unterminated address", bytesOf ({ '/', 'a', 'b', 'c' }) },
        MalformedPacket { "non-zero padding", bytesOf ({ '/', 'a', 0, 1, ',', 0, 0, 0 }) },
        MalformedPacket { "truncated padding", bytesOf ({ '/', 'a', 0, 0, ',', 0 }) },
        MalformedPacket { "address with a space", bytesOf ({ '/', 'a', ' ', 0, ',', 0, 0, 0 }) },
        MalformedPacket { "address with a non-ASCII byte", bytesOf ({ '/', 0xc3, 0xa4, 0, ',', 0, 0, 0 }) },
        MalformedPacket { "string cut inside a UTF-8 sequence", bytesOf ({ '/', 'a', 0, 0, ',', 's', 0, 0, 'x', 0xe0, 0, 0 }) },
        MalformedPacket { "truncated int", bytesOf ({ '/', 'a', 0, 0, ',', 'i', 0, 0, 0, 0 }) },
        MalformedPacket { "negative blob size", bytesOf ({ '/', 'a', 0, 0, ',', 'b', 0, 0, 0xff, 0xff, 0xff, 0xff }) },
        MalformedPacket { "blob beyond the end", bytesOf ({ '/', 'a', 0, 0, ',', 'b', 0, 0, 0, 0, 0, 8, 1, 2, 3, 4 }) },
        MalformedPacket { "bytes after the message", withTrailingZeros (goldenMessage, 4) },
        MalformedPacket { "bytes after the bundle", withTrailingZeros (goldenBundle, 4) },
        MalformedPacket { "not #bundle", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'x', 0, 0, 0, 0, 0, 0, 0, 0, 1 }) },
        MalformedPacket { "bundle without time tag", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0 }) },
        MalformedPacket { "element size below 4", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                             0, 0, 0, 0 }) },
        MalformedPacket { "element beyond the bundle", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                                  0, 0, 0, 16, '/', 'o', 'k', 0, ',', 0, 0, 0 }) },
        MalformedPacket { "element longer than its message", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                                        0, 0, 0, 12, '/', 'o', 'k', 0, ',', 0, 0, 0, 0, 0, 0, 0 }) },
        MalformedPacket { "element neither message nor bundle", bytesOf ({ '#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                                                           0, 0, 0, 4, 'x', 0, 0, 0 }) },
        MalformedPacket { "bundles nested beyond the limit", nestedBundles (Osc::PacketReader::maxBundleDepth + 1) }),
    [] (const auto& row) {
        return juce::String (row.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ#0123456789").replaceCharacters (" #", "__").toStdString();
    });

TEST (OscPacket, MutatedPacketsDecodeOrFailWithFormatErrorOnly)
{
    juce::OSCBundle outer;
    outer.addElement (oscgolden::message());
    outer.addElement (oscgolden::bundle());
    const juce::MemoryBlock seeds[] { goldenMessage, goldenBundle, encode (outer) };

    juce::Random random (8);
    int decoded = 0;

    for (int i = 0; i < 20000; ++i)
    {
        auto data = seeds[i % 3];
        auto* bytes = static_cast<juce::uint8*> (data.getData());

        for (int k = 1 + random.nextInt (3); --k >= 0;)
        {
            switch (random.nextInt (3))
            {
                case 0: bytes[random.nextInt ((int) data.getSize())] = (juce::uint8) random.nextInt (256); break;
                case 1: data.setSize ((size_t) random.nextInt ((int) data.getSize()) + 1); break;
                default: bytes[random.nextInt ((int) data.getSize())] ^= (juce::uint8) (1 << random.nextInt (8)); break;
            }

            bytes = static_cast<juce::uint8*> (data.getData());
        }

        try
        {
            Osc::PacketReader::read (data.getData(), data.getSize());
            ++decoded;
        }
        catch (const juce::OSCFormatError&)
        {
        }
    }

    EXPECT_GT (decoded, 0);
}

TEST (OscPacket, AcceptsBundlesNestedUpToTheLimit)
{
    const auto bytes = nestedBundles (Osc::PacketReader::maxBundleDepth);
    EXPECT_NO_THROW (Osc::PacketReader::read (bytes.getData(), bytes.getSize()));
}

//==============================================================================
namespace
{
    struct Collected
    {
        std::vector<juce::MemoryBlock> frames;
        int keepAlives = 0;
        std::vector<juce::MemoryBlock> oversized;
    };

    void attach (Osc::FrameAssembler& a, Collected& c)
    {
        a.onFrame = [&c] (const juce::MemoryBlock& b) { c.frames.push_back (b); };
        a.onKeepAlive = [&c] { ++c.keepAlives; };
        a.onOversizedFrame = [&c] (const juce::MemoryBlock& b) { c.oversized.push_back (b); };
    }

    juce::MemoryBlock framed (const juce::MemoryBlock& body, juce::int32 length)
    {
        juce::MemoryBlock f (4);
        Osc::FrameAssembler::writeLength (f.getData(), length);
        f.append (body.getData(), body.getSize());
        return f;
    }
}

TEST (FrameAssembler, ReassemblesLengthsAndBodiesSplitAtEveryByte)
{
    juce::MemoryBlock stream;
    stream.append (framed (goldenMessage, (juce::int32) goldenMessage.getSize()).getData(), goldenMessage.getSize() + 4);
    stream.append (framed ({}, 0).getData(), 4);
    stream.append (framed ({}, -5).getData(), 4);
    stream.append (framed (goldenBundle, (juce::int32) goldenBundle.getSize()).getData(), goldenBundle.getSize() + 4);

    for (size_t piece : { (size_t) 1, (size_t) 3, (size_t) 5, stream.getSize() })
    {
        Osc::FrameAssembler assembler;
        Collected c;
        attach (assembler, c);

        for (size_t pos = 0; pos < stream.getSize(); pos += piece)
        {
            ASSERT_TRUE (assembler.feed (static_cast<const char*> (stream.getData()) + pos,
                                         std::min (piece, stream.getSize() - pos)));
        }

        ASSERT_EQ (c.frames.size(), 2u) << "pieces of " << piece;
        EXPECT_EQ (c.frames[0], goldenMessage);
        EXPECT_EQ (c.frames[1], goldenBundle);
        EXPECT_EQ (c.keepAlives, 2);
        EXPECT_FALSE (assembler.isMidFrame());
    }
}

TEST (FrameAssembler, RefusesOversizedLengthOnceAndIgnoresTheRest)
{
    Osc::FrameAssembler assembler (64);
    Collected c;
    attach (assembler, c);

    auto stream = framed (juce::MemoryBlock (64, true), 64);
    stream.append (framed ({}, 65).getData(), 4);
    stream.append (framed (goldenBundle, (juce::int32) goldenBundle.getSize()).getData(), goldenBundle.getSize() + 4);

    EXPECT_FALSE (assembler.feed (stream.getData(), stream.getSize()));
    EXPECT_FALSE (assembler.feed (stream.getData(), stream.getSize()));

    ASSERT_EQ (c.frames.size(), 1u);
    ASSERT_EQ (c.oversized.size(), 1u);
    EXPECT_EQ (c.oversized[0], bytesOf ({ 65, 0, 0, 0 }));
    EXPECT_TRUE (assembler.hasFailed());
}

TEST (FrameAssembler, HugeAnnouncedLengthCostsNothingUntilTheBytesArrive)
{
    Osc::FrameAssembler assembler (std::numeric_limits<int>::max());
    Collected c;
    attach (assembler, c);

    const auto header = framed ({}, std::numeric_limits<juce::int32>::max());
    ASSERT_TRUE (assembler.feed (header.getData(), header.getSize()));
    EXPECT_TRUE (assembler.isMidFrame());
    EXPECT_TRUE (c.frames.empty());
}
