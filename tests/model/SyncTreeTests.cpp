#include "model/ConsoleIds.h"
#include "model/SyncTree.h"
#include "peers/SimulatedConsoleTree.h"
#include "model/sync/Sync.h"
#include "model/sync/SyncMessageFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    peers::SimulatedConsoleTree console;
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
    peers::SimulatedConsoleTree console;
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
    peers::SimulatedConsoleTree console;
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

TEST (SyncTree, UnusableMessagesLeaveTheMirrorAsItWasAndAskForTheWholeStateAgain)
{
    auto consoleState = juce::ValueTree (ids::Velmaro);
    consoleState.appendChild (juce::ValueTree (ids::SYSTEM, { { ids::systemBetaMode, true } }), nullptr);
    consoleState.appendChild (juce::ValueTree (ids::GUI, { { ids::selectedBank, 3 } }), nullptr);
    const auto whole = encodedFullState (consoleState);

    const auto withExtraByte = [&whole] {
        auto m = whole;
        m.append ("\x00", 1);
        return m;
    };

    struct Case
    {
        const char* what;
        juce::MemoryBlock message;
        bool asksAgain;
    };

    const Case cases[] = {
        { "empty message", {}, false },
        { "full state with no tree in it", juce::MemoryBlock ("\x02", 1), true },
        { "full state with an empty type", juce::MemoryBlock ("\x02\x00\x00", 3), true },
        { "truncated full state", juce::MemoryBlock (whole.getData(), whole.getSize() - 9), true },
        { "full state with a byte after the tree", withExtraByte(), true },
        { "full state of another root type", encodedFullState (juce::ValueTree ("Other")), true },
        { "change whose path runs out", juce::MemoryBlock ("\x01\x01\x03\x01\x07", 5), true },
        { "change with an impossible number size", juce::MemoryBlock ("\x04\x00\x09", 3), true },
        { "removal of a child that is not there", juce::MemoryBlock ("\x04\x00\x01\x09", 4), true },
        { "unknown change type", juce::MemoryBlock ("\x07\x00", 2), true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        peers::SimulatedConsoleTree console (consoleState.createCopy());
        console.sendFullState();
        console.dispatchPendingMessages();
        ASSERT_TRUE (console.synchronised);

        console.linked = false;   // the answer to a request is not wanted here
        const auto before = console.root.createCopy();
        const auto rootObject = console.root;

        receive (console, c.message);

        EXPECT_EQ (console.root, rootObject);
        EXPECT_TRUE (console.root.isEquivalentTo (before));

        if (c.asksAgain)
        {
            ASSERT_EQ (console.sent.size(), 1u);
            EXPECT_EQ (console.sent[0], fullSyncRequest());
        }
        else
        {
            EXPECT_TRUE (console.sent.empty());
            EXPECT_TRUE (console.synchronised);
        }
    }
}

TEST (SyncTree, AChangeThatDoesNotFitHoldsLocalChangesBackUntilTheWholeStateArrives)
{
    peers::SimulatedConsoleTree console;
    console.deviceTree.appendChild (juce::ValueTree (ids::GUI, { { ids::selectedBank, 1 } }), nullptr);
    console.sendFullState();
    console.dispatchPendingMessages();
    console.linked = false;

    receive (console, juce::MemoryBlock ("\x04\x00\x01\x09", 4));
    receive (console, juce::MemoryBlock ("\x04\x00\x01\x09", 4));

    // Asked once; the second failure finds the request already out.
    ASSERT_EQ (console.sent.size(), 1u);
    EXPECT_EQ (console.sent[0], fullSyncRequest());
    EXPECT_FALSE (console.synchronised);

    console.root.getChildWithName (ids::GUI).setProperty (ids::selectedBank, 5, nullptr);
    EXPECT_EQ (console.sent.size(), 1u);

    console.linked = true;
    console.sendFullState();
    console.dispatchPendingMessages();
    EXPECT_TRUE (console.synchronised);
    EXPECT_EQ ((int) console.root.getChildWithName (ids::GUI)[ids::selectedBank], 1);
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

TEST (SyncTree, ChangeListenersAreCalledNewestFirstOnceEachAndFollowRemovalsMadeDuringACall)
{
    peers::SimulatedConsoleTree console;
    std::vector<int> calls;

    struct Listener : juce::ChangeListener
    {
        Listener (std::vector<int>& c, int n) : calls (c), number (n) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            calls.push_back (number);

            if (then)
                then();
        }

        std::vector<int>& calls;
        int number;
        std::function<void()> then;
    };

    Listener first (calls, 1), second (calls, 2), third (calls, 3), late (calls, 4);
    console.addChangeListener (&first);
    console.addChangeListener (&second);
    console.addChangeListener (&second);   // once only
    console.addChangeListener (&third);

    const auto change = [&] {
        calls.clear();
        console.sendChangeMessage();
        console.dispatchPendingMessages();
        return calls;
    };

    EXPECT_EQ (change(), (std::vector<int> { 3, 2, 1 }));

    // The newest removes one not yet called (it is not called) and adds one (called from the
    // next change on).
    third.then = [&] {
        console.removeChangeListener (&second);
        console.addChangeListener (&late);
    };
    EXPECT_EQ (change(), (std::vector<int> { 3, 1 }));
    third.then = nullptr;
    EXPECT_EQ (change(), (std::vector<int> { 4, 3, 1 }));

    // Many removed and added again keep the order they were added in.
    for (int i = 0; i < 50; ++i)
    {
        console.removeChangeListener (&first);
        console.addChangeListener (&first);
    }

    EXPECT_EQ (change(), (std::vector<int> { 1, 4, 3 }));

    console.removeAllChangeListeners();
    EXPECT_TRUE (change().empty());
}

TEST (SyncTree, AdditionsPastWhatAFullStateCanCarryAreRefusedAndTheWholeStateIsAskedFor)
{
    // The console's side: every addition to its tree is taken down as the message it sends.
    struct ConsoleSide : juce::ValueTreeSynchroniser
    {
        using juce::ValueTreeSynchroniser::ValueTreeSynchroniser;
        void stateChanged (const void* data, size_t numBytes) override { messages.emplace_back (data, numBytes); }
        std::vector<juce::MemoryBlock> messages;
    };

    juce::ValueTree consoleTree (ids::Velmaro);
    juce::ValueTree group ("Group");
    consoleTree.appendChild (group, nullptr);
    ConsoleSide console (consoleTree);

    int losses = 0;
    peers::SimulatedConsoleTree mirror;
    mirror.linked = false;
    mirror.synchronisationLost.connect ([&] { ++losses; });
    receive (mirror, encodedFullState (consoleTree));
    ASSERT_TRUE (mirror.synchronised);
    mirror.sent.clear();

    const auto mirrorGroup = [&] { return mirror.root.getChildWithName ("Group"); };
    const auto bound = SyncMessageFormat::maxNodesPerTree;

    // Small additions, one at a time, up to the bound and past it: the root and the group
    // count, so the group takes two fewer children than the bound.
    const auto add = [&] (int count) {
        console.messages.clear();

        for (int i = 0; i < count; ++i)
            group.appendChild (juce::ValueTree ("Item", { { "n", i } }), nullptr);

        for (const auto& m : console.messages)
            receive (mirror, m);
    };

    add (bound - 2);
    EXPECT_EQ (mirrorGroup().getNumChildren(), bound - 2);
    EXPECT_TRUE (mirror.synchronised);
    EXPECT_TRUE (mirror.sent.empty());

    add (3);
    EXPECT_EQ (mirrorGroup().getNumChildren(), bound - 2) << "the tree grew past what a full state carries";
    EXPECT_FALSE (mirror.synchronised);
    EXPECT_EQ (losses, 1);
    ASSERT_EQ (mirror.sent.size(), 1u) << "only the request for the whole state goes to the console";
    EXPECT_EQ (mirror.sent[0], fullSyncRequest());

    // A smaller whole state replaces the mirror, and its own count holds from then on: one
    // removal makes room for one addition.
    for (int i = 0; i < 5; ++i)
        group.removeChild (0, nullptr);

    receive (mirror, encodedFullState (consoleTree));
    ASSERT_TRUE (mirror.synchronised);
    EXPECT_EQ (mirrorGroup().getNumChildren(), bound - 4);

    add (2);
    EXPECT_EQ (mirrorGroup().getNumChildren(), bound - 2);
    EXPECT_TRUE (mirror.synchronised);

    console.messages.clear();
    group.removeChild (0, nullptr);
    group.appendChild (juce::ValueTree ("Item"), nullptr);
    for (const auto& m : console.messages)
        receive (mirror, m);

    EXPECT_EQ (mirrorGroup().getNumChildren(), bound - 2);
    EXPECT_TRUE (mirror.synchronised);
    EXPECT_TRUE (mirrorGroup().isEquivalentTo (group));
    EXPECT_EQ (losses, 1);
}
