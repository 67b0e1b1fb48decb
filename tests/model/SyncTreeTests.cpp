#include "model/ConsoleIds.h"
#include "model/SyncTree.h"
#include "peers/SimulatedConsoleTree.h"
#include "transport/Sync.h"

#include <gtest/gtest.h>

namespace ids = ConsoleIds;

namespace
{
    juce::MemoryBlock encodedFullState (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        out.writeByte (2);
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    void receive (SyncTree& tree, const juce::MemoryBlock& message)
    {
        tree.applyIncomingMessage (message.getData(), message.getSize());
    }
}

TEST (SyncTree, FullStateReplacesTheRootWithoutSendingAnythingBack)
{
    testpeers::SimulatedConsoleTree console;
    console.deviceTree.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::systemBetaMode, true } }), nullptr);

    int broadcasts = 0;
    struct Counter : juce::ChangeListener
    {
        explicit Counter (int& c) : count (c) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } counter (broadcasts);
    console.addChangeListener (&counter);

    EXPECT_FALSE (console.synchronised);
    console.sendFullState();
    console.dispatchPendingMessages();

    EXPECT_TRUE (console.synchronised);
    EXPECT_NE (console.synchroniser, nullptr);
    EXPECT_TRUE (console.root.isEquivalentTo (console.deviceTree));
    EXPECT_NE (console.root, console.deviceTree);
    EXPECT_EQ (broadcasts, 1);
    EXPECT_TRUE (console.sent.empty());
    EXPECT_EQ (console.synchroniser->lastReceived.getSize(), 0u);

    console.removeChangeListener (&counter);
}

TEST (SyncTree, FullSyncRequestIsAnsweredOnlyOnceSynchronised)
{
    testpeers::SimulatedConsoleTree console;
    console.linked = false;
    receive (console, fullSyncRequest());
    EXPECT_TRUE (console.sent.empty());

    receive (console, encodedFullState (juce::ValueTree (ids::Velmaro, { { "x", 1 } })));
    receive (console, fullSyncRequest());
    ASSERT_EQ (console.sent.size(), 1u);
    EXPECT_EQ (console.sent[0], encodedFullState (console.root));

    // A client whose connection changed drops its local changes until the next full state.
    console.synchronised = false;
    console.root.setProperty ("x", 2, nullptr);
    receive (console, fullSyncRequest());
    EXPECT_EQ (console.sent.size(), 1u);
}

TEST (SyncTree, EchoOfTheAppliedChangeIsDroppedButALaterEqualChangeIsSent)
{
    testpeers::SimulatedConsoleTree console;
    console.sendFullState();
    console.dispatchPendingMessages();

    console.deviceTree.setProperty (ids::systemBetaMode, true, nullptr);
    EXPECT_TRUE ((bool) console.root[ids::systemBetaMode]);
    EXPECT_TRUE (console.sent.empty());

    console.root.setProperty (ids::systemBetaMode, false, nullptr);
    console.root.setProperty (ids::systemBetaMode, true, nullptr);
    EXPECT_EQ (console.sent.size(), 2u);
    EXPECT_TRUE ((bool) console.deviceTree[ids::systemBetaMode]);
}

TEST (SyncTree, UndecodableFullStatesAndEmptyMessagesLeaveTheMirrorAsItWas)
{
    testpeers::SimulatedConsoleTree console;
    console.deviceTree.setProperty (ids::systemBetaMode, true, nullptr);
    console.sendFullState();
    console.dispatchPendingMessages();
    const auto before = console.root.createCopy();
    const auto rootObject = console.root;

    const juce::MemoryBlock messages[] = {
        {},
        juce::MemoryBlock ("\x02", 1),                    // a full state with no tree in it
        juce::MemoryBlock ("\x02\x00\x00", 3),
        juce::MemoryBlock ("\x01\x01\x03\x01\x07", 5),    // a path that leads nowhere
        juce::MemoryBlock ("\x04\x00\x09", 3),            // removes a child that is not there
    };

    for (const auto& m : messages)
        receive (console, m);

    EXPECT_EQ (console.root, rootObject);
    EXPECT_TRUE (console.root.isEquivalentTo (before));
    EXPECT_TRUE (console.synchronised);
}

TEST (SyncTree, NodeFunctionsWalkCreateAndCount)
{
    juce::ValueTree root (ids::Velmaro);
    EXPECT_FALSE (getOrCreateChildByPath ({ ids::SYSTEM }, {}, nullptr).isValid());
    EXPECT_FALSE (createChildByPath ({ ids::SYSTEM }, {}, nullptr).isValid());

    auto volume = getOrCreateChildByPath ({ ids::SYSTEM, ids::STORAGEVOLUME }, root, nullptr);
    EXPECT_EQ (volume.getParent().getType(), ids::SYSTEM);
    EXPECT_EQ (getOrCreateChildByPath ({ ids::SYSTEM, ids::STORAGEVOLUME }, root, nullptr), volume);
    EXPECT_EQ (getOrCreateParentByPath ({ ids::SYSTEM, ids::STORAGEVOLUME }, root, nullptr), volume.getParent());

    auto second = createChildByPath ({ ids::SYSTEM, ids::STORAGEVOLUME }, root, nullptr);
    volume.getParent().addChild (juce::ValueTree (ids::NETWORK), 1, nullptr);

    EXPECT_EQ (findChildWithIndex (volume.getParent(), ids::STORAGEVOLUME, 0), volume);
    EXPECT_EQ (findChildWithIndex (volume.getParent(), ids::STORAGEVOLUME, 1), second);
    EXPECT_FALSE (findChildWithIndex (volume.getParent(), ids::STORAGEVOLUME, 2).isValid());
    EXPECT_FALSE (findChildWithIndex (volume.getParent(), ids::STORAGEVOLUME, -1).isValid());
    EXPECT_EQ (findParentByPath ({ ids::SYSTEM, ids::STORAGEVOLUME }, root), volume.getParent());
    EXPECT_FALSE (findParentByPath ({ ids::SOUNDPADS, ids::PAD }, root).isValid());
    EXPECT_EQ (root.getNumChildren(), 1);
}
