#include "engine/groups/InputAssignment.h"
#include "model/ConsoleIds.h"
#include "model/tables/InputSourceNames.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>

namespace ids = ConsoleIds;

namespace
{
    /** Every property write that reaches the console's own tree, in order. */
    struct WriteLog : private juce::ValueTree::Listener
    {
        struct Write
        {
            juce::String node;
            int position;
            juce::String property;
            juce::var value;
        };

        explicit WriteLog (juce::ValueTree deviceTree) : tree (deviceTree) { tree.addListener (this); }
        ~WriteLog() override { tree.removeListener (this); }

        std::vector<Write> of (const juce::Identifier& property) const
        {
            std::vector<Write> result;

            for (auto& w : writes)
                if (w.property == property.toString())
                    result.push_back (w);

            return result;
        }

        void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override
        {
            int position = 0;
            auto parent = node.getParent();

            for (int i = 0; i < parent.indexOf (node); ++i)
                if (parent.getChild (i).hasType (node.getType()))
                    ++position;

            writes.push_back ({ node.getType().toString(), position, property.toString(), node[property] });
        }

        juce::ValueTree tree;
        std::vector<Write> writes;
    };

    struct AssignmentTree : public ::testing::Test
    {
        static juce::ValueTree makeTree()
        {
            auto shape = peers::ConsoleTreeShape::small();
            shape.channels = shape.faders = 10;
            shape.inputs = 19;
            shape.mixesPerInput = 1;
            return peers::buildConsoleTree (shape);
        }

        void setSources (const std::vector<int>& sources)
        {
            for (int i = 0; i < 9; ++i)
                console.deviceNode (ids::CHANNEL, i).setProperty (ids::channelInputSource, i < (int) sources.size() ? sources[(size_t) i] : -1, nullptr);

            console.receiveFullState();
        }

        juce::var device (const juce::Identifier& type, int position, const juce::Identifier& property)
        {
            return console.deviceNode (type, position)[property];
        }

        juce::var fader (int channel)
        {
            return console.deviceNode (ids::PHYSICALINTERFACE).getChild (channel)[ids::faderLevel];
        }

        peers::SimulatedConsoleTree console { makeTree() };
    };
}

TEST (InputSourceNames, IdentifierAndDisplayNamesAndTheirReadingBack)
{
    EXPECT_EQ (sourceTypeFromName ("USB1Main"), 7);
    EXPECT_EQ (getSourceDisplayName (7), "USB 1");
    EXPECT_EQ (getSourceDisplayName (11), "NIMBO Pads");
    EXPECT_EQ (getSourceIdName (14), "VirtualA");
    EXPECT_EQ (getSourceDisplayName (14), "A");

    for (int type = 0; type < InputSources::numSourceTypes; ++type)
        EXPECT_EQ (sourceTypeFromName (getSourceIdName (type)), type) << type;

    for (int outside : { -1, 19, 57, -100 })
    {
        EXPECT_EQ (getSourceIdName (outside), "") << outside;
        EXPECT_EQ (getSourceDisplayName (outside), "") << outside;
    }

    // Descriptions that are not ours name no source.
    for (auto* text : { "", "usb1main", "USB 1", "chan_1_2", "COMBO8", "Cloud1 " })
        EXPECT_EQ (sourceTypeFromName (text), -1) << text;
}

TEST (InputSourceNames, PairsOverlapTheirInputsAndTheirNeighbourPairOnly)
{
    const std::map<int, std::vector<int>> overlaps {
        { 0, { 4 } },
        { 1, { 4, 5 } },
        { 2, { 5, 6 } },
        { 3, { 6 } },
        { 4, { 0, 1, 5 } },
        { 5, { 1, 2, 4, 6 } },
        { 6, { 2, 3, 5 } },
    };

    for (int a = -1; a < 19; ++a)
    {
        std::vector<int> found;

        for (int b = -1; b < 19; ++b)
            if (InputSources::overlap (a, b))
                found.push_back (b);

        const auto it = overlaps.find (a);
        EXPECT_EQ (found, it != overlaps.end() ? it->second : std::vector<int> {}) << a;
    }
}

TEST_F (AssignmentTree, FindingASourceListsWhatOverlapsItInChannelOrder)
{
    struct Case
    {
        std::vector<int> channelSources;
        int searched;
        std::vector<int> expected;
    };

    const std::vector<Case> cases {
        // Inputs 3 and the pair 2 + 3 on channels 2 and 5.
        { { -1, -1, 2, -1, -1, 5 }, 2, { 2, 5 } },
        // The pair 1 + 2 shares input 2 with 2 + 3: both pair rules hold.
        { { -1, -1, 2, -1, -1, 5 }, 4, { 5, 5 } },
        { { -1, -1, 2, -1, -1, 5 }, 6, { 2, 5, 5 } },
        { { -1, -1, 2, -1, -1, 5 }, 7, {} },
        // Pairs 1 + 2 and 3 + 4 share nothing.
        { { 4 }, 6, {} },
        { {}, 0, {} },
        { { 7, 7, -1, -1, -1, -1, -1, -1, 7 }, 7, { 7, 7, 7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("searching " + juce::String (c.searched));
        setSources (c.channelSources);
        EXPECT_EQ (VlSyncTypes::findChannelsUsingSource (&console, c.searched), c.expected);
    }

    // None is nothing, without reading a channel.
    setSources ({ -1, -1, -1 });
    console.sent.clear();
    EXPECT_TRUE (VlSyncTypes::findChannelsUsingSource (&console, -1).empty());
    EXPECT_TRUE (VlSyncTypes::channelsCarryingSource (&console, -1).empty());
    EXPECT_TRUE (console.sent.empty());
}

TEST_F (AssignmentTree, SwappingChannelsExchangesEverythingButEffectsIndexAndPhysicalFaders)
{
    struct Case
    {
        int a, b;
        int expectedFaderA, expectedFaderB;   // given faders 10 * channel
    };

    // Channels 0 to 5 have physical faders: they keep their positions.
    const std::vector<Case> cases {
        { 1, 3, 10, 30 },
        { 2, 7, 20, 20 },
        { 7, 2, 20, 20 },
        { 6, 8, 80, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.a) + " <-> " + juce::String (c.b));

        for (int i = 0; i < 9; ++i)
        {
            auto channel = console.deviceNode (ids::CHANNEL, i);
            channel.setProperty (ids::channelCueEnable, i == c.a, nullptr);
            channel.setProperty (ids::compressorThreshold, 0.1 * i, nullptr);
            channel.setProperty (ids::channelPan, 0.05 * i, nullptr);
            console.deviceNode (ids::EFFECTS_PARAMETERS, i).setProperty (ids::effectsIdx, i, nullptr);
            console.deviceNode (ids::EFFECTS_PARAMETERS, i).setProperty (ids::robotLevel, 0.1 * i, nullptr);
            console.deviceNode (ids::PHYSICALINTERFACE).getChild (i).setProperty (ids::faderLevel, 10 * i, nullptr);
        }

        std::vector<int> sources (9, -1);
        sources[(size_t) c.a] = 7;
        sources[(size_t) c.b] = 11;
        setSources (sources);

        WriteLog log (console.deviceTree);
        VlSyncTypes::swapChannels (&console, c.a, c.b);

        EXPECT_EQ ((int) device (ids::CHANNEL, c.a, ids::channelInputSource), 11);
        EXPECT_EQ ((int) device (ids::CHANNEL, c.b, ids::channelInputSource), 7);

        // Each channel's source is written once, and never as "none" on the way.
        const auto sourceWrites = log.of (ids::channelInputSource);
        ASSERT_EQ (sourceWrites.size(), 2u);

        for (auto& w : sourceWrites)
            EXPECT_NE ((int) w.value, -1);

        EXPECT_FALSE ((bool) device (ids::CHANNEL, c.a, ids::channelCueEnable));
        EXPECT_TRUE ((bool) device (ids::CHANNEL, c.b, ids::channelCueEnable));
        EXPECT_NEAR ((double) device (ids::CHANNEL, c.a, ids::compressorThreshold), 0.1 * c.b, 1.0e-6);
        EXPECT_NEAR ((double) device (ids::CHANNEL, c.b, ids::compressorThreshold), 0.1 * c.a, 1.0e-6);
        EXPECT_NEAR ((double) device (ids::CHANNEL, c.a, ids::channelPan), 0.05 * c.b, 1.0e-6);
        EXPECT_NEAR ((double) device (ids::EFFECTS_PARAMETERS, c.a, ids::robotLevel), 0.1 * c.b, 1.0e-6);
        EXPECT_NEAR ((double) device (ids::EFFECTS_PARAMETERS, c.b, ids::robotLevel), 0.1 * c.a, 1.0e-6);

        EXPECT_TRUE (log.of (ids::effectsIdx).empty());
        EXPECT_EQ ((int) device (ids::EFFECTS_PARAMETERS, c.a, ids::effectsIdx), c.a);
        EXPECT_EQ ((int) device (ids::EFFECTS_PARAMETERS, c.b, ids::effectsIdx), c.b);

        EXPECT_EQ ((int) fader (c.a), c.expectedFaderA);
        EXPECT_EQ ((int) fader (c.b), c.expectedFaderB);

        if (c.a < VlSyncTypes::physicalChannelCount && c.b < VlSyncTypes::physicalChannelCount)
        {
            EXPECT_TRUE (log.of (ids::faderLevel).empty());
        }
    }
}

TEST_F (AssignmentTree, SwappingTheSourcesOfTwoChannelsWritesEachOnce)
{
    setSources ({ 0, -1, 9 });
    WriteLog log (console.deviceTree);

    VlSyncTypes::swapChannelSources (&console, 0, 2);

    EXPECT_EQ ((int) device (ids::CHANNEL, 0, ids::channelInputSource), 9);
    EXPECT_EQ ((int) device (ids::CHANNEL, 2, ids::channelInputSource), 0);
    ASSERT_EQ (log.writes.size(), 2u);
    EXPECT_EQ (log.writes[0].position, 2) << "the second channel is released first";
    EXPECT_EQ (log.writes[1].position, 0);

    // Channels outside 0 to 8, or one channel with itself, change nothing.
    log.writes.clear();
    VlSyncTypes::swapChannels (&console, 0, 9);
    VlSyncTypes::swapChannels (&console, -1, 2);
    VlSyncTypes::swapChannels (&console, 2, 2);
    EXPECT_TRUE (log.writes.empty());
}
