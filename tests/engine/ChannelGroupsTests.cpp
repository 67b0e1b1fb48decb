#include "engine/groups/ChannelGroups.h"
#include "model/ConsoleIds.h"
#include "peers/ConsoleTreeShape.h"
#include "peers/SimulatedConsoleTree.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    /** A console whose nine channels take the given sources. */
    struct ChannelTree : public ::testing::Test
    {
        static juce::ValueTree makeTree()
        {
            auto shape = peers::ConsoleTreeShape::small();
            shape.channels = 9;
            shape.inputs = 3;
            shape.mixesPerInput = 13;
            return peers::buildConsoleTree (shape);
        }

        void setSources (const std::vector<int>& sources)
        {
            for (int i = 0; i < 9; ++i)
                console.deviceNode (ids::CHANNEL, i).setProperty (ids::channelInputSource, sources[(size_t) i], nullptr);

            console.receiveFullState();
        }

        std::vector<int> deviceSources()
        {
            std::vector<int> result;

            for (int i = 0; i < 9; ++i)
                result.push_back ((int) console.deviceNode (ids::CHANNEL, i)[ids::channelInputSource]);

            return result;
        }

        peers::SimulatedConsoleTree console { makeTree() };
    };
}

TEST_F (ChannelTree, ClearingSourcesReleasesTheChannelsThatUseThemOrTheirPairs)
{
    const std::vector<int> sources { 0, 1, 2, 3, 4, 5, 6, -1, 9 };

    struct Case
    {
        std::vector<int> cleared;
        std::vector<int> expected;
    };

    const std::vector<Case> cases {
        { { 4 }, { -1, -1, 2, 3, -1, 5, 6, -1, 9 } },
        { { 5 }, { 0, -1, -1, 3, 4, -1, 6, -1, 9 } },
        { { 6 }, { 0, 1, -1, -1, 4, 5, -1, -1, 9 } },
        { {}, sources },
        // A pair is not released by one of its inputs.
        { { 0 }, { -1, 1, 2, 3, 4, 5, 6, -1, 9 } },
        { { 9, 3 }, { 0, 1, 2, -1, 4, 5, 6, -1, -1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.cleared.size()) + " sources, first " + juce::String (c.cleared.empty() ? 99 : c.cleared[0]));
        setSources (sources);
        console.sent.clear();

        VlSyncTypes::clearChannelsUsingSources (&console, c.cleared);

        // Written at once, on the calling thread.
        EXPECT_EQ (deviceSources(), c.expected);
    }
}

TEST_F (ChannelTree, TheMixRecordOfAMixIsTheFlatListsChildThirteenPerSource)
{
    setSources ({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    findChildWithIndex (console.deviceTree, ids::MIX, 29).setProperty (ids::mixMute, true, nullptr);
    findChildWithIndex (console.deviceTree, ids::MIX, 0).setProperty (ids::mixMute, false, nullptr);
    console.receiveFullState();

    VlSyncTypes::InputSource source2 (&console, 2);
    VlSyncTypes::InputSource source0 (&console, 0);

    EXPECT_EQ (source2.mixes[3]->mixMute.getNode(), findChildWithIndex (console.root, ids::MIX, 29));
    EXPECT_TRUE (source2.mixes[3]->mixMute.getValue());
    EXPECT_EQ (source0.mixes[0]->mixMute.getNode(), findChildWithIndex (console.root, ids::MIX, 0));
    EXPECT_FALSE (source0.mixes[0]->mixMute.getValue());
}

TEST (ChannelGroups, OnlySixteenToEighteenAreCallSlots)
{
    for (auto [source, slot] : std::vector<std::pair<int, int>> { { 15, -1 }, { 16, 0 }, { 17, 1 }, { 18, 2 }, { 19, -1 }, { -1, -1 } })
        EXPECT_EQ (VlSyncTypes::callSlotIndexOfSource (source), slot) << source;
}

namespace
{
    struct SelectionHeard : public SyncPropertyBase<int>::Listener
    {
        explicit SelectionHeard (VlSyncTypes::CurrentChannel& c) : channel (c) {}

        void syncPropertyChanged (SyncPropertyBase<int>*) override { depthSeen.push_back (channel.channelDepth.getValue()); }

        VlSyncTypes::CurrentChannel& channel;
        std::vector<float> depthSeen;
    };
}

TEST_F (ChannelTree, TheCurrentChannelIsRepointedBeforeTheSelectionsOtherListenersHearIt)
{
    setSources ({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    for (int i = 0; i < 9; ++i)
        console.deviceNode (ids::CHANNEL, i).setProperty (ids::channelDepth, 0.1 * i, nullptr);
    console.deviceTree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, 2, nullptr);
    console.receiveFullState();

    auto current = VlSyncTypes::makeCurrentChannel (&console);
    EXPECT_FLOAT_EQ (current->channelDepth.getValue(), 0.2f);
    EXPECT_EQ (current->processing.compressor.compressorOn.getNode(), findChildWithIndex (console.root, ids::CHANNEL, 2));

    SelectionHeard heard (*current);
    current->systemChannelSelected.addListener (&heard);

    console.deviceTree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, 5, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! heard.depthSeen.empty(); }));
    EXPECT_FLOAT_EQ (heard.depthSeen[0], 0.5f);

    // A write now goes to channel 5.
    current->channelCueEnable.setValueNow (! current->channelCueEnable.getValue());
    EXPECT_EQ ((bool) console.deviceNode (ids::CHANNEL, 5)[ids::channelCueEnable], current->channelCueEnable.getValue());
    current->systemChannelSelected.removeListener (&heard);
}

TEST_F (ChannelTree, WithNoChannelSelectedTheCurrentChannelBindsTheFirstChannelNode)
{
    setSources ({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    console.deviceTree.getChildWithName (ids::SYSTEM).setProperty (ids::systemChannelSelected, -1, nullptr);
    console.receiveFullState();

    auto current = VlSyncTypes::makeCurrentChannel (&console);
    EXPECT_EQ (current->channelInputSource.getIndex(), -1);
    EXPECT_EQ (current->channelInputSource.getNode(), findChildWithIndex (console.root, ids::CHANNEL, 0));
}

TEST_F (ChannelTree, ChannelsFollowAFullStateAndSendTheirWritesOnce)
{
    setSources ({ 0, 1, 2, 3, 4, 5, 6, 7, 8 });
    auto channels = VlSyncTypes::makeConsoleChannels (&console);
    EXPECT_EQ ((*channels)[8]->channelInputSource.getValue(), 8);

    console.deviceNode (ids::CHANNEL, 8).setProperty (ids::channelInputSource, 17, nullptr);
    console.receiveFullState();
    EXPECT_EQ ((*channels)[8]->channelInputSource.getValue(), 17);

    console.sent.clear();
    (*channels)[3]->channelOutputMute.setValue (! (*channels)[3]->channelOutputMute.getValue());
    testsupport::drainMessageLoop();
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST_F (ChannelTree, AnInputSourceMovedToAnotherSourceReadsAndHearsOnlyThatSource)
{
    setSources ({ 0, 1, 2, -1, -1, -1, -1, -1, -1 });

    for (int s = 0; s < 3; ++s)
        console.deviceNode (ids::INPUTSOURCE, s).setProperty (ids::inputPhaseFlip, s == 2, nullptr);

    for (int c = 0; c < 3 * 13; ++c)
        console.deviceNode (ids::MIX, c).setProperty (ids::mixMute, false, nullptr);

    console.deviceNode (ids::MIX, 38).setProperty (ids::mixLevelWithAnchor, "0.25|0.75", nullptr);
    testsupport::drainMessageLoop();

    VlSyncTypes::InputSource record (&console, 0);

    struct Counter : SyncPropertyBase<bool>::Listener
    {
        void syncPropertyChanged (SyncPropertyBase<bool>*) override { ++count; }
        int count = 0;
    } phase, mute;

    record.inputPhaseFlip.addListener (&phase);
    record.mixes[0]->mixMute.addListener (&mute);

    // Mix 12 of source 2 is child 2 x 13 + 12 = 38.
    record.rebind (2);
    EXPECT_EQ (record.mixes[12]->mixLevelWithAnchor.getIndex(), 38);
    EXPECT_EQ (record.mixes[12]->mixLevelWithAnchor.getValue().toString(), "0.25|0.75");
    EXPECT_TRUE (record.inputPhaseFlip.getValue());
    EXPECT_EQ (record.mixes[0]->mixLinkRequest.getIndex(), 26);

    // The same source again: every value is read again and each listener hears it once.
    phase.count = mute.count = 0;
    record.rebind (2);
    EXPECT_EQ (phase.count, 1);
    EXPECT_EQ (mute.count, 1);

    // The console mutes mix 0 of the new source: heard; of the old source: not.
    mute.count = 0;
    console.deviceNode (ids::MIX, 26).setProperty (ids::mixMute, true, nullptr);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return mute.count == 1; }));
    EXPECT_TRUE (record.mixes[0]->mixMute.getValue());

    console.deviceNode (ids::MIX, 0).setProperty (ids::mixMute, true, nullptr);
    testsupport::drainMessageLoop();
    EXPECT_EQ (mute.count, 1);

    record.inputPhaseFlip.removeListener (&phase);
    record.mixes[0]->mixMute.removeListener (&mute);
}

TEST_F (ChannelTree, AValueNotYetSentWhenARecordMovesReachesTheNodeItWasWrittenFor)
{
    setSources ({ 0, 1, 2, -1, -1, -1, -1, -1, -1 });
    console.deviceNode (ids::CHANNEL, 2).setProperty (ids::channelDepth, 0.25f, nullptr);
    console.deviceNode (ids::CHANNEL, 5).setProperty (ids::channelDepth, 0.5f, nullptr);
    console.deviceNode (ids::INPUTSOURCE, 0).setProperty (ids::inputPower, 0, nullptr);
    console.deviceNode (ids::INPUTSOURCE, 2).setProperty (ids::inputPower, 0, nullptr);
    testsupport::drainMessageLoop();

    const auto linkRequest = [this] (int mix) { return console.deviceNode (ids::MIX, mix)[ids::mixLinkRequest]; };
    const auto sourceZeroLink = linkRequest (1), sourceTwoLink = linkRequest (27);

    // Written, then moved before the write went out.
    VlSyncTypes::Channel channel (&console, 2);
    channel.channelDepth.setValue (0.75f);
    channel.setChannelIndex (5);

    VlSyncTypes::InputSource source (&console, 0);
    source.inputPower.setValue (1);
    source.mixes[1]->mixLinkRequest.setValue (true);
    source.rebind (2);

    testsupport::drainMessageLoop();

    EXPECT_FLOAT_EQ ((float) console.deviceNode (ids::CHANNEL, 2)[ids::channelDepth], 0.75f);
    EXPECT_FLOAT_EQ ((float) console.deviceNode (ids::CHANNEL, 5)[ids::channelDepth], 0.5f);
    EXPECT_FLOAT_EQ (channel.channelDepth.getValue(), 0.5f);

    EXPECT_EQ ((int) console.deviceNode (ids::INPUTSOURCE, 0)[ids::inputPower], 1);
    EXPECT_EQ ((int) console.deviceNode (ids::INPUTSOURCE, 2)[ids::inputPower], 0);
    EXPECT_EQ (source.inputPower.getValue(), 0);

    // The link request of source 0's mix 1 (child 1) fired there, not at source 2's (child 27).
    EXPECT_NE (linkRequest (1), sourceZeroLink);
    EXPECT_EQ (linkRequest (27), sourceTwoLink);
}
