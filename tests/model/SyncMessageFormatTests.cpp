#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "model/SyncSignal.h"
#include "model/sync/SyncMessageFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace ids = ConsoleIds;

namespace
{
    /** Records every message JUCE's synchroniser encodes for a tree. */
    struct Recorder : public juce::ValueTreeSynchroniser
    {
        explicit Recorder (const juce::ValueTree& t) : juce::ValueTreeSynchroniser (t) {}

        void stateChanged (const void* data, size_t numBytes) override
        {
            messages.emplace_back (data, numBytes);
        }

        std::vector<juce::MemoryBlock> messages;
    };

    bool wellFormed (const juce::MemoryBlock& m)
    {
        return SyncMessageFormat::isWellFormed (m.getData(), m.getSize());
    }

    /** One message of each change type, with values of every kind JUCE writes. */
    std::vector<juce::MemoryBlock> everyKindOfChange()
    {
        juce::ValueTree root (ids::Velmaro);
        root.appendChild (juce::ValueTree (ids::SYSTEM), nullptr);
        root.appendChild (juce::ValueTree (ids::GUI), nullptr);
        Recorder recorder (root);

        auto system = root.getChildWithName (ids::SYSTEM);
        system.setProperty (ids::systemChannelSelected, 3, nullptr);
        system.setProperty (ids::systemBetaMode, true, nullptr);
        system.setProperty (ids::systemDateTime24h, false, nullptr);
        system.setProperty (ids::storageVolumeCapacity, (juce::int64) 1 << 40, nullptr);
        system.setProperty (ids::updateDownloadProgress, 0.25, nullptr);
        system.setProperty (ids::systemFirmwareVersion, juce::String (juce::CharPointer_UTF8 ("1.2.3 \xc3\xa9")), nullptr);
        system.setProperty (ids::updateVersion, juce::String(), nullptr);
        system.setProperty (ids::padProgressRequestSignal, juce::MemoryBlock ("\x01\x02\x00\x03", 4), nullptr);
        system.setProperty (ids::radioUnpair, juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);
        system.setProperty (ids::lang, juce::var(), nullptr);
        system.removeProperty (ids::systemBetaMode, nullptr);
        root.appendChild (juce::ValueTree (ids::PAD, { { ids::padIdx, 4 }, { ids::padName, "Applause" } }), nullptr);
        root.moveChild (0, 2, nullptr);
        root.removeChild (1, nullptr);
        recorder.sendFullSyncCallback();
        return recorder.messages;
    }
}

TEST (SyncMessageFormat, EveryMessageJuceWritesIsAccepted)
{
    const auto messages = everyKindOfChange();
    std::set<int> types;

    for (auto& m : messages)
    {
        EXPECT_TRUE (wellFormed (m)) << "change type " << (int) m[0];
        types.insert ((int) m[0]);
    }

    EXPECT_EQ (types, (std::set<int> { 1, 2, 3, 4, 5, 6 }));

    const auto console = peers::buildConsoleTree (peers::ConsoleTreeShape::forProduct (0x30));
    Recorder recorder (console);
    recorder.sendFullSyncCallback();
    ASSERT_EQ (recorder.messages.size(), 1u);
    const auto& full = recorder.messages[0];
    EXPECT_TRUE (wellFormed (full));

    auto decoded = SyncMessageFormat::decodeFullState (full.getData(), full.getSize(), ids::Velmaro);
    EXPECT_TRUE (decoded.isEquivalentTo (console));
    EXPECT_FALSE (SyncMessageFormat::decodeFullState (full.getData(), full.getSize(), ids::GUI).isValid());
}

TEST (SyncMessageFormat, EveryTruncationAndEveryExtraByteIsRejected)
{
    for (auto& m : everyKindOfChange())
    {
        for (size_t length = 0; length < m.getSize(); ++length)
            EXPECT_FALSE (SyncMessageFormat::isWellFormed (m.getData(), length)) << "type " << (int) m[0] << " cut to " << length;

        auto longer = m;
        longer.append ("\x00", 1);
        EXPECT_FALSE (wellFormed (longer)) << "type " << (int) m[0];
    }
}

TEST (SyncMessageFormat, CountsThatWouldMakeJuceAllocateOrLoopWithoutEndAreRejected)
{
    // Each of these, handed to JUCE's reader, would reserve gigabytes, add billions of
    // values or recurse until the stack runs out.
    std::vector<juce::MemoryBlock> hostile;

    {   // a tree that claims 2^31-1 children
        juce::MemoryOutputStream out;
        out.writeByte (2);
        out.writeString ("Velmaro");
        out.writeCompressedInt (0);
        out.writeCompressedInt (0x7fffffff);
        hostile.push_back (out.getMemoryBlock());
    }

    {   // a binary value that claims 2 GB
        juce::MemoryOutputStream out;
        out.writeByte (1);
        out.writeCompressedInt (0);
        out.writeString ("x");
        out.writeCompressedInt (0x7fffffff);
        out.writeByte (8);
        out.write ("abcd", 4);
        hostile.push_back (out.getMemoryBlock());
    }

    {   // an array that claims 2^31-1 elements
        juce::MemoryOutputStream out;
        out.writeByte (1);
        out.writeCompressedInt (0);
        out.writeString ("x");
        out.writeCompressedInt (6);
        out.writeByte (7);
        out.writeCompressedInt (0x7fffffff);
        hostile.push_back (out.getMemoryBlock());
    }

    {   // trees nested far deeper than any console's
        juce::MemoryOutputStream out;
        out.writeByte (2);

        for (int i = 0; i < 100000; ++i)
        {
            out.writeString ("N");
            out.writeCompressedInt (0);
            out.writeCompressedInt (1);
        }

        hostile.push_back (out.getMemoryBlock());
    }

    {   // a negative size written with the sign bit
        juce::MemoryOutputStream out;
        out.writeByte (3);
        out.writeCompressedInt (0);
        out.writeCompressedInt (-5);
        hostile.push_back (out.getMemoryBlock());
    }

    for (auto& m : hostile)
        EXPECT_FALSE (wellFormed (m));
}

TEST (SyncMessageFormat, RandomDamageNeverCrashesAndWhatIsAcceptedAppliesCleanly)
{
    // What gets through must be something JUCE applies to a copy of the tree without harm.
    const auto console = peers::buildConsoleTree (peers::ConsoleTreeShape::small());
    auto messages = everyKindOfChange();
    Recorder recorder (console);
    recorder.sendFullSyncCallback();
    messages.push_back (recorder.messages[0]);

    std::mt19937 random (1234);
    int accepted = 0, rejected = 0;

    for (int round = 0; round < 3000; ++round)
    {
        auto m = messages[(size_t) round % messages.size()];
        const auto flips = 1 + (int) (random() % 3);

        for (int f = 0; f < flips; ++f)
            m[random() % m.getSize()] = (char) (random() & 0xff);

        if (wellFormed (m))
        {
            ++accepted;
            auto copy = console.createCopy();
            juce::ValueTreeSynchroniser::applyChange (copy, m.getData(), m.getSize(), nullptr);
        }
        else
        {
            ++rejected;
        }
    }

    EXPECT_GT (rejected, 0);
    SUCCEED() << accepted << " damaged messages still decoded";
}

TEST (SyncMessageFormat, ASignalsBlockIsDecodedOnlyAsFarAsItsValuesAreWellFormed)
{
    // A signal's memory block travels as an opaque binary value of a well-formed message, and
    // JUCE's reader would trust the counts inside it: an array announcing 2^31 - 1 elements
    // would add that many values.
    const std::vector<std::uint8_t> hugeArray { 0x01, 0x06, 0x07, 0x04, 0xff, 0xff, 0xff, 0x7f };
    const std::vector<std::uint8_t> unterminatedText { 0x01, 0x03, 0x05, 'a', 'b' };

    const auto block = [] (std::vector<std::uint8_t> bytes) { return juce::var (juce::MemoryBlock (bytes.data(), bytes.size())); };
    const auto withToggleAfter = [] (std::vector<std::uint8_t> bytes) {
        juce::MemoryOutputStream out;
        juce::var (7).writeToStream (out);
        out.write (bytes.data(), bytes.size());
        return juce::var (out.getMemoryBlock());
    };

    struct Case
    {
        const char* what;
        juce::var stored;
        juce::var value;
        bool toggle;
    };

    const Case cases[] = {
        { "as the application writes it", juce::var (SyncSignalRecord { 3, true }.serialise()), 3, true },
        { "a text value", juce::var (SyncSignalRecord { "w3b", false }.serialise()), "w3b", false },
        { "no block", juce::var (5), {}, false },
        { "an empty block", block ({}), {}, false },
        { "an array count past every bound", block (hugeArray), {}, false },
        { "a text without its end", block (unterminatedText), {}, false },
        { "a good value, then a toggle with an array count past every bound", withToggleAfter (hugeArray), 7, false },
        { "a good value, then a toggle without its end", withToggleAfter (unterminatedText), 7, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto decoded = SyncSignalRecord::decode (c.stored);
        EXPECT_TRUE (decoded.signalValue.equalsWithSameType (c.value)) << decoded.signalValue.toString();
        EXPECT_EQ ((bool) decoded.toggle, c.toggle);
    }

    EXPECT_EQ (SyncMessageFormat::wellFormedValueSize (hugeArray.data(), hugeArray.size()), 0u);
    juce::MemoryOutputStream one;
    juce::var (1.5).writeToStream (one);
    one.writeByte (0x42);
    EXPECT_EQ (SyncMessageFormat::wellFormedValueSize (one.getData(), one.getDataSize()), one.getDataSize() - 1);
}
