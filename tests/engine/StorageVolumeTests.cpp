#include "engine/groups/StorageVolume.h"
#include "model/ConsoleIds.h"
#include "peers/SimulatedConsoleTree.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;
using State = VlSyncTypes::StorageVolume::State_t;

namespace
{
    State makeState (juce::uint64 total, juce::uint64 free, bool a, bool b, bool c)
    {
        State s;
        s.entries = { State::Entry { total }, State::Entry { free }, State::Entry { a }, State::Entry { b }, State::Entry { c } };
        return s;
    }

    struct DecodeCase
    {
        const char* text;
        State expected;
    };

    void PrintTo (const DecodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

    struct StateDecoding : public ::testing::TestWithParam<DecodeCase>
    {
    };
}

TEST_P (StateDecoding, EveryEntryTakesItsDefaultsForm)
{
    const auto decoded = State::fromString (GetParam().text);
    EXPECT_EQ (decoded, GetParam().expected) << decoded.toString();
}

INSTANTIATE_TEST_SUITE_P (
    Texts, StateDecoding,
    ::testing::Values (
        // Missing pieces are empty texts, not defaults: entries 3 and 4 are false.
        DecodeCase { "1099511627776|549755813888|1", makeState (1099511627776ull, 549755813888ull, true, false, false) },
        // Without "|" the whole text is ignored.
        DecodeCase { "", State {} }, DecodeCase { "123456", State {} },
        DecodeCase { "7|8|0|1|1|9|9", makeState (7, 8, false, true, true) },
        // Numbers take their leading digits; flags are integers that are not 0.
        DecodeCase { "12x|y|12x|0|-1", makeState (12, 0, true, false, true) }, DecodeCase { "||||", State {} },
        // Above 2^63 still unsigned.
        DecodeCase { "18446744073709551615|4294967296|0|0|0", makeState (18446744073709551615ull, 4294967296ull, false, false, false) },
        // Past 2^64 the largest number, never wrapped round to a small one (2^64 + 5 would read as 5).
        DecodeCase { "18446744073709551621|18446744073709551616|0|0|0", makeState (18446744073709551615ull, 18446744073709551615ull, false, false, false) },
        DecodeCase { "99999999999999999999999999999999999999x|7|1|0|0", makeState (18446744073709551615ull, 7, true, false, false) },
        // A flag of any size is set unless it is 0, never wrapped round to 0.
        DecodeCase { "1|2|4294967296|-2147483648|0", makeState (1, 2, true, true, false) }));

TEST (StorageVolumeState, AByteCountPastTheSignedRangeGivesTheLargestStatus)
{
    peers::SimulatedConsoleTree console;
    VlSyncTypes::StorageVolume volume (&console, 0);

    const struct
    {
        juce::uint64 total, free;
        long long statusTotal, statusFree;
    } cases[] = {
        { 18446744073709551615ull, 9223372036854775808ull, 9223372036854775807ll, 9223372036854775807ll },
        { 9223372036854775807ull, 5, 9223372036854775807ll, 5 },
        { 1ull << 40, 1ull << 39, 1ll << 40, 1ll << 39 },
    };

    for (const auto& c : cases)
    {
        // No console holds the volume here: the status reads the cache.
        volume.storageVolumeState.setValueNow (makeState (c.total, c.free, false, false, false));
        const auto status = volume.copyDeviceStatus();
        EXPECT_EQ (status.total, c.statusTotal) << c.total;
        EXPECT_EQ (status.free, c.statusFree) << c.free;
    }
}

TEST (StorageVolumeState, EncodesEachEntryInDecimalJoinedByBars)
{
    EXPECT_EQ (State {}.toString(), "0|0|0|0|0");
    EXPECT_EQ (makeState (5000000000ull, 4294967297ull, true, false, true).toString(), "5000000000|4294967297|1|0|1");

    const auto big = makeState (0xfffffffffffull, 0x100000001ull, false, true, false);
    EXPECT_EQ (State::fromString (big.toString()), big);
    EXPECT_EQ (big.getTotalBytes(), 0xfffffffffffull);
    EXPECT_EQ (big.getFreeBytes(), 0x100000001ull);
    EXPECT_TRUE (big.getFlag (3));
}

//==============================================================================
namespace
{
    struct StorageVolumeTree : public ::testing::Test
    {
        peers::SimulatedConsoleTree console;

        void receiveFullState()
        {
            console.sendFullState();
            console.dispatchPendingMessages();
        }

        juce::ValueTree volumeNode (int index)
        {
            return findChildWithIndex (console.deviceTree.getChildWithName (ids::SYSTEM), ids::STORAGEVOLUME, index);
        }
    };

    struct Int64Case
    {
        const char* name;
        juce::var stored;
        long long expected;
    };
}

TEST_F (StorageVolumeTree, SixtyFourBitValuesReadByTheFrameworksConversion)
{
    const Int64Case cases[] = {
        { "double truncated", 1.9, 1 },
        { "text with trailing letters", "12x", 12 },
        { "int widened", 7, 7 },
        { "bool", true, 1 },
        { "above 2^32", (juce::int64) 6000000000ll, 6000000000ll },
        { "text above 2^32", "8589934593", 8589934593ll },
    };

    juce::ValueTree system (ids::SYSTEM);
    system.appendChild (juce::ValueTree (ids::STORAGEVOLUME), nullptr);
    console.deviceTree.appendChild (system, nullptr);
    receiveFullState();

    VlSyncTypes::StorageVolume volume (&console, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        volumeNode (0).setProperty (ids::storageVolumeFree, c.stored, nullptr);
        console.dispatchPendingMessages();
        EXPECT_EQ (volume.storageVolumeFree.getValue(), c.expected);
    }

    // Written back as a 64-bit integer, unchanged.
    volume.storageVolumeCapacity.setValueNow (1ll << 40);
    console.dispatchPendingMessages();
    const auto& written = volumeNode (0)[ids::storageVolumeCapacity];
    EXPECT_TRUE (written.isInt64());
    EXPECT_EQ ((juce::int64) written, 1ll << 40);
}

TEST_F (StorageVolumeTree, MissingValuesAreWrittenWithTheirDefaults)
{
    juce::ValueTree system (ids::SYSTEM);
    system.appendChild (juce::ValueTree (ids::STORAGEVOLUME), nullptr);
    console.deviceTree.appendChild (system, nullptr);
    receiveFullState();

    VlSyncTypes::StorageVolume volume (&console, 0);
    console.dispatchPendingMessages();

    const auto node = volumeNode (0);
    EXPECT_TRUE (node[ids::storageVolumeFree].isInt64());
    EXPECT_EQ ((juce::int64) node[ids::storageVolumeFree], 0);
    EXPECT_EQ (node[ids::storageVolumeState].toString(), "0|0|0|0|0");

    // The console publishes a state; the group reads it as one value.
    volumeNode (0).setProperty (ids::storageVolumeState, "64000000000|1000|1|1", nullptr);
    console.dispatchPendingMessages();
    EXPECT_EQ (volume.storageVolumeState.getValue(), makeState (64000000000ull, 1000, true, true, false));
}

TEST_F (StorageVolumeTree, EachOfTheThreeVolumesReadsItsOwnNode)
{
    VlSyncTypes::StorageVolumes volumes (&console);
    EXPECT_EQ (volumes[2].storageVolumeFree.getValue(), 0);
    EXPECT_EQ (volumes[1].storageVolumeName.getValue(), "");

    juce::ValueTree system (ids::SYSTEM);
    for (int i = 0; i < 3; ++i)
        system.appendChild (juce::ValueTree (ids::STORAGEVOLUME, { { ids::storageVolumeFree, (juce::int64) (i + 1) * 100 },
                                                                   { ids::storageVolumeName, "vol" + juce::String (i) } }),
                            nullptr);
    console.deviceTree.appendChild (system, nullptr);
    receiveFullState();

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (volumes[i].storageVolumeFree.getValue(), (i + 1) * 100);
        EXPECT_EQ (volumes[i].storageVolumeName.getValue(), "vol" + juce::String (i));
    }

    volumes[1].storageVolumeEject.setValueNow (true);
    console.dispatchPendingMessages();
    EXPECT_TRUE ((bool) volumeNode (1)[ids::storageVolumeEject]);
    EXPECT_FALSE ((bool) volumeNode (0)[ids::storageVolumeEject]);
    EXPECT_FALSE ((bool) volumeNode (2)[ids::storageVolumeEject]);
}
