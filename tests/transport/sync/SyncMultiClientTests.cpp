#include "model/ConsoleIds.h"
#include "model/sync/Sync.h"
#include "transport/sync/SyncMultiClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ids = ConsoleIds;

namespace
{
    /** A transport that records what it is asked to send and lets the test play the device. */
    struct FakeConnection : public SyncMultiClient::Connection
    {
        void connect (bool shouldConnect) override { connectCalls.push_back (shouldConnect); }
        void send (const juce::MemoryBlock& message) override { sent.push_back (message); }

        void goUp()
        {
            if (onConnected) onConnected();
        }
        void goDown()
        {
            if (onDisconnected) onDisconnected();
        }

        void deliver (const juce::MemoryBlock& message)
        {
            if (onMessage)
                onMessage (message);
        }

        int requestsSent() const
        {
            return (int) std::count (sent.begin(), sent.end(), fullSyncRequest());
        }

        std::vector<bool> connectCalls;
        std::vector<juce::MemoryBlock> sent;
    };

    juce::MemoryBlock fullState (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        out.writeByte (2);
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::ValueTree consoleTree (int bank)
    {
        juce::ValueTree root (ids::Velmaro);
        root.appendChild (juce::ValueTree (ids::GUI, { { ids::selectedBank, bank } }), nullptr);
        return root;
    }

    struct LossCounter : public SyncMultiClient::Listener
    {
        void connectionLost() override { ++losses; }
        int losses = 0;
    };

    class SyncMultiClientTest : public ::testing::Test
    {
    protected:
        std::shared_ptr<FakeConnection> add()
        {
            auto c = std::make_shared<FakeConnection>();
            client.addConnection (c);
            connections.push_back (c);
            return c;
        }

        SyncMultiClient client;
        std::vector<std::shared_ptr<FakeConnection>> connections;
    };
}

TEST_F (SyncMultiClientTest, TheFirstConnectionUpBecomesActiveAndIsAskedForTheWholeState)
{
    auto a = add();
    auto b = add();
    EXPECT_EQ (a->connectCalls, std::vector<bool> { true });
    EXPECT_EQ (client.getActiveConnection(), nullptr);

    b->goUp();
    a->goUp();

    EXPECT_EQ (client.getActiveConnection(), b);
    EXPECT_EQ (b->requestsSent(), 1);
    EXPECT_TRUE (a->sent.empty());
    EXPECT_FALSE (client.synchronised);

    // Only the active connection's messages reach the mirror.
    a->deliver (fullState (consoleTree (1)));
    EXPECT_FALSE (client.root.isValid());

    b->deliver (fullState (consoleTree (2)));
    EXPECT_TRUE (client.synchronised);
    EXPECT_EQ ((int) client.root.getChildWithName (ids::GUI)[ids::selectedBank], 2);

    // Activating the active connection again asks nothing.
    client.setActiveConnection (1);
    EXPECT_TRUE (client.activateConnection (b));
    EXPECT_EQ (b->requestsSent(), 1);
}

TEST_F (SyncMultiClientTest, LocalChangesAreDroppedUntilTheFullStateAndSentAfterIt)
{
    auto a = add();
    a->goUp();
    a->deliver (fullState (consoleTree (1)));
    a->sent.clear();

    client.root.getChildWithName (ids::GUI).setProperty (ids::selectedBank, 4, nullptr);
    ASSERT_EQ (a->sent.size(), 1u);

    // Another connection comes and goes: the client drops the active one, asks again, and
    // meanwhile holds local changes back.
    auto b = add();
    b->goUp();
    b->goDown();
    EXPECT_FALSE (client.synchronised);
    EXPECT_EQ (client.getActiveConnection(), a);
    EXPECT_EQ (a->requestsSent(), 1);

    client.root.getChildWithName (ids::GUI).setProperty (ids::selectedBank, 5, nullptr);
    EXPECT_EQ (a->sent.size(), 2u);   // the request only

    a->deliver (fullState (consoleTree (7)));
    client.root.getChildWithName (ids::GUI).setProperty (ids::selectedBank, 8, nullptr);
    EXPECT_EQ (a->sent.size(), 3u);
}

TEST_F (SyncMultiClientTest, LosingTheActiveConnectionTellsListenersAndReselectsTheLowestUsable)
{
    auto a = add();
    auto b = add();
    auto c = add();
    LossCounter counter;
    client.addListener (&counter);
    int callbackLosses = 0;
    client.onActiveConnectionLost = [&] { ++callbackLosses; };

    c->goUp();
    b->goUp();
    EXPECT_EQ (client.getActiveConnection(), c);

    c->goDown();
    EXPECT_EQ (counter.losses, 1);
    EXPECT_EQ (callbackLosses, 1);
    EXPECT_EQ (client.getActiveConnection(), b);
    EXPECT_EQ (b->requestsSent(), 1);
    EXPECT_FALSE (static_cast<bool> (c->onMessage));

    // Choosing another connection is a loss too, but reselects nothing by itself.
    a->goUp();
    EXPECT_TRUE (client.activateConnection (a));
    EXPECT_EQ (counter.losses, 2);
    EXPECT_EQ (client.getActiveConnection(), a);
    EXPECT_EQ (a->requestsSent(), 1);
    EXPECT_EQ (b->requestsSent(), 1);

    // Not usable, not held, past the end: nothing happens.
    client.setActiveConnection (2);
    client.setActiveConnection (17);
    EXPECT_FALSE (client.activateConnection (std::make_shared<FakeConnection>()));
    EXPECT_FALSE (client.activateConnection (nullptr));
    EXPECT_EQ (client.getActiveConnection(), a);

    // The last usable one goes: nothing is active any more.
    a->goDown();
    b->goDown();
    EXPECT_EQ (client.getActiveConnection(), nullptr);

    client.removeListener (&counter);
}

TEST_F (SyncMultiClientTest, ADestroyedClientIsNeverCalledBackByItsConnections)
{
    auto survivor = std::make_shared<FakeConnection>();

    {
        SyncMultiClient shortLived;
        shortLived.addConnection (survivor);
        survivor->goUp();
        EXPECT_TRUE (static_cast<bool> (survivor->onMessage));
    }

    EXPECT_FALSE (static_cast<bool> (survivor->onConnected));
    EXPECT_FALSE (static_cast<bool> (survivor->onDisconnected));
    EXPECT_FALSE (static_cast<bool> (survivor->onMessage));
}
