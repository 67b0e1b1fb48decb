// Discovery through the real interface layer, on the sandbox's loopback only: these tests
// broadcast, so the fixture refuses to run where any interface but "lo" exists.

#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/LogLines.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
    using Peer = peers::VideoConsoleDiscoveryPeer;
}

class DiscoveryOnLoopback : public ::testing::Test
{
protected:
    peers::DiscoveryTestLock discoveryLock;

    void SetUp() override
    {
        const auto names = NetworkAdapters::listInterfaceNames();

        for (const auto& n : names)
            ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run these tests inside scripts/in-sandbox";
    }

    Peer& addPeer (const juce::String& address, const juce::String& replyText = {})
    {
        auto p = std::make_unique<Peer> (address);

        if (replyText.isNotEmpty())
            p->setReplyText (replyText);

        EXPECT_TRUE (p->start()) << address;
        peersByAddress[address] = std::move (p);
        return *peersByAddress[address];
    }

    void startDiscovery()
    {
        devices = std::make_unique<QuenlorDevices>();
        connections.emplace_back (devices->deviceAdded.connect ([this] (int key) { added.push_back (key); }));
        connections.emplace_back (devices->deviceRemoved.connect ([this] (int key) {
            removed.push_back (key);
            removedAt[key] = juce::Time::getMillisecondCounter();
        }));
    }

    static bool until (const std::function<bool()>& condition, int ms)
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    static int key (const char* address) { return QuenlorDevices::parseIPv4 (address); }

    bool isAdded (const char* address) const { return std::find (added.begin(), added.end(), key (address)) != added.end(); }
    bool isRemoved (const char* address) const { return std::find (removed.begin(), removed.end(), key (address)) != removed.end(); }

    void TearDown() override
    {
        connections.clear();
        devices.reset();
        peersByAddress.clear();
    }

    std::map<juce::String, std::unique_ptr<Peer>> peersByAddress;
    std::unique_ptr<QuenlorDevices> devices;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<int> added, removed;
    std::map<int, juce::uint32> removedAt;
};

TEST_F (DiscoveryOnLoopback, TwoConsolesAreAnnouncedWithTheirReplyFieldsWithinThreeSeconds)
{
    auto& first = addPeer ("127.0.0.2", Peer::replyXml ("Studio A", "SER-A", "1.4.0", "beta", 1));
    auto& second = addPeer ("127.0.0.3", Peer::replyXml ("Studio B", "SER-B", "1.5.0", {}, 9));
    const auto started = juce::Time::getMillisecondCounter();
    startDiscovery();

    ASSERT_TRUE (until ([&] { return isAdded ("127.0.0.2") && isAdded ("127.0.0.3"); }, 30000));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3000u);

    const auto a = devices->findDevice (key ("127.0.0.2"));
    ASSERT_TRUE (a.has_value());
    EXPECT_EQ (a->name, "Studio A");
    EXPECT_EQ (a->ipAddress, "127.0.0.2");
    EXPECT_EQ (a->serialNumber, "SER-A");
    EXPECT_EQ (a->softwareVersion, "1.4.0");
    EXPECT_EQ (a->updateMode, "beta");
    EXPECT_EQ (a->deviceModel, 1);
    EXPECT_FALSE (a->isSimulator);
    EXPECT_EQ (a->connectionType, (int) QuenlorDevices::other) << "loopback is neither Ethernet nor Wi-Fi";

    const auto b = devices->findDevice (key ("127.0.0.3"));
    ASSERT_TRUE (b.has_value());
    EXPECT_EQ (b->updateMode, "master-version");
    EXPECT_EQ (b->deviceModel, 3);

    for (auto* peer : { &first, &second })
    {
        const auto datagrams = peer->datagramsReceived();
        ASSERT_FALSE (datagrams.empty());

        for (const auto& d : datagrams)
            EXPECT_EQ (d, juce::MemoryBlock ("ZorvBroadcast", 13));
    }

    // Each console is watched over its liveness link.
    EXPECT_TRUE (until ([&] { return first.pingsReceived() > 0 && second.pingsReceived() > 0; }, 30000));
}

TEST_F (DiscoveryOnLoopback, RepliesThatAreNotXmlOrFromTheWrongPortAddNothingWhileTwoWithoutSerialsAreFound)
{
    addPeer ("127.0.0.4", Peer::replyXml ("No serial one")).setReplyMode (Peer::ReplyMode::answer);
    addPeer ("127.0.0.5", Peer::replyXml ("No serial two"));
    addPeer ("127.0.0.6").setReplyMode (Peer::ReplyMode::notXml);
    auto& wrongPort = addPeer ("127.0.0.7");
    wrongPort.setReplyMode (Peer::ReplyMode::wrongPort);
    startDiscovery();

    ASSERT_TRUE (until ([&] { return isAdded ("127.0.0.4") && isAdded ("127.0.0.5"); }, 30000));

    // A second cycle has passed once the wrong-port console has heard two broadcasts and the
    // publication after it; by then the bad replies have had their chance.
    ASSERT_TRUE (until ([&] { return wrongPort.datagramsReceived().size() >= 2; }, 30000));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));

    EXPECT_EQ (added.size(), 2u);
    EXPECT_FALSE (isAdded ("127.0.0.6"));
    EXPECT_FALSE (isAdded ("127.0.0.7"));
    EXPECT_EQ (peersByAddress["127.0.0.6"]->livenessLinksAccepted(), 0) << "no liveness link for a reply that was dropped";
}

TEST_F (DiscoveryOnLoopback, LostLivenessLinksRemoveConsolesOnTheSixthMissAndSimulatorsAfterOneSilentCycle)
{
    struct Case
    {
        const char* address;
        Peer::LivenessMode mode;
        bool simulator;
        bool removedInTheEnd;
    };

    const Case cases[] { { "127.0.0.8", Peer::LivenessMode::stop, false, true },
                         { "127.0.0.9", Peer::LivenessMode::shortAnswer, false, true },
                         { "127.0.0.10", Peer::LivenessMode::close, false, true },
                         { "127.0.0.11", Peer::LivenessMode::answer, true, true },       // silent simulator
                         { "127.0.0.12", Peer::LivenessMode::answer, false, false } };   // silent, still live

    for (const auto& c : cases)
        addPeer (c.address, Peer::replyXml (juce::String ("Console ") + c.address, {}, "1", {}, 0, c.simulator));

    startDiscovery();
    ASSERT_TRUE (until ([&] { return added.size() == std::size (cases); }, 30000));

    std::map<juce::String, int> pingsBefore;
    const auto silencedAt = juce::Time::getMillisecondCounter();

    for (const auto& c : cases)
    {
        auto& peer = *peersByAddress[c.address];
        peer.setReplyMode (Peer::ReplyMode::silent);
        pingsBefore[c.address] = peer.pingsReceived();
        peer.setLivenessMode (c.mode);
    }

    ASSERT_TRUE (until ([&] { return removed.size() == 4; }, 30000)) << removed.size();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (600));

    for (const auto& c : cases)
    {
        EXPECT_EQ (isRemoved (c.address), c.removedInTheEnd) << c.address;

        if (! c.removedInTheEnd || c.simulator)
            continue;

        // Six checks 500 ms apart: none of these goes before the sixth.
        EXPECT_GE (removedAt[key (c.address)] - silencedAt, 2400u) << c.address;

        if (c.mode != Peer::LivenessMode::close)
        {
            const auto missed = peersByAddress[c.address]->pingsReceived() - pingsBefore[c.address];
            EXPECT_GE (missed, 6) << c.address;
            EXPECT_LE (missed, 7) << c.address << " (one ping may have been answered before the change)";
        }
    }

    EXPECT_TRUE (devices->findDevice (key ("127.0.0.12")).has_value());
}

TEST_F (DiscoveryOnLoopback, AConsoleFloodingItsLivenessLinkNeitherDelaysTheOthersNorQuit)
{
    auto& killed = addPeer ("127.0.0.16", Peer::replyXml ("To be killed", "SER-16"));
    auto& flooding = addPeer ("127.0.0.17", Peer::replyXml ("Flooding", "SER-17"));
    flooding.setLivenessMode (Peer::LivenessMode::flood);
    startDiscovery();
    ASSERT_TRUE (until ([&] { return isAdded ("127.0.0.16") && isAdded ("127.0.0.17"); }, 30000));
    ASSERT_TRUE (until ([&] { return flooding.bytesFlooded() > 4 * 1024 * 1024; }, 30000)) << "the flood never started";

    // Killed: it answers nothing any more. Six checks 500 ms apart find it gone, as they
    // would without the flood beside it.
    killed.setReplyMode (Peer::ReplyMode::silent);
    killed.setLivenessMode (Peer::LivenessMode::stop);
    const auto killedAt = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (until ([&] { return isRemoved ("127.0.0.16"); }, 30000));
    EXPECT_LT (removedAt[key ("127.0.0.16")] - killedAt, 4500u);

    // A flood answers no ping: its console misses every check too.
    EXPECT_TRUE (until ([&] { return isRemoved ("127.0.0.17"); }, 30000));

    // Quitting does not wait for the flood to end.
    ASSERT_TRUE (until ([&] { return flooding.livenessLinksAccepted() >= 2; }, 30000)) << "answering again, it is watched again";
    const auto floodedBefore = flooding.bytesFlooded();
    ASSERT_TRUE (until ([&] { return flooding.bytesFlooded() > floodedBefore + 1024 * 1024; }, 30000));
    testsupport::LogLines log;
    EXPECT_LT (testsupport::callHeldMs ([&] { devices.reset(); }), 1000.0);
    EXPECT_FALSE (log.text().contains ("killing")) << log.text();
}

TEST_F (DiscoveryOnLoopback, AKnownConsoleAnsweringWithANewVersionIsAnnouncedAgainWithItsNewRecord)
{
    auto& peer = addPeer ("127.0.0.15", Peer::replyXml ("Desk", "SER-15", "1.2.3", "beta"));
    startDiscovery();
    ASSERT_TRUE (until ([&] { return isAdded ("127.0.0.15"); }, 30000));
    ASSERT_EQ (devices->findDevice (key ("127.0.0.15"))->softwareVersion, "1.2.3");

    // Restarted with new firmware within a liveness check or two: it never left.
    peer.setReplyText (Peer::replyXml ("Desk", "SER-15", "1.3.0", "beta"));
    ASSERT_TRUE (until ([&] {
        const auto record = devices->findDevice (key ("127.0.0.15"));
        return record.has_value() && record->softwareVersion == "1.3.0";
    },
                        30000));

    EXPECT_EQ (removed, std::vector<int> { key ("127.0.0.15") });
    EXPECT_EQ (added, (std::vector<int> { key ("127.0.0.15"), key ("127.0.0.15") })) << "announced again, as a new console is";
    EXPECT_EQ (devices->findDevice (key ("127.0.0.15"))->updateMode, "beta");
    EXPECT_EQ (peer.livenessLinksAccepted(), 1) << "the same liveness link watches it";
}

TEST_F (DiscoveryOnLoopback, DestructionDuringAPendingLivenessConnectReturnsAtOnceWithoutKillingTheThread)
{
    // One console whose liveness port never completes a connection, one whose link stops
    // answering, so the thread is inside a wait of its own when it is told to stop.
    auto pending = std::make_unique<Peer> ("127.0.0.13");
    pending->fillLivenessQueue();
    ASSERT_TRUE (pending->start());
    auto& stopping = addPeer ("127.0.0.14");

    testsupport::LogLines log;   // to see that no thread was ever killed
    startDiscovery();
    ASSERT_TRUE (until ([&] { return isAdded ("127.0.0.13") && isAdded ("127.0.0.14"); }, 30000));
    EXPECT_EQ (pending->livenessLinksAccepted(), 0);
    stopping.setLivenessMode (Peer::LivenessMode::stop);
    ASSERT_TRUE (until ([&] { return stopping.pingsReceived() > 0; }, 30000));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (550));

    const auto took = testsupport::callHeldMs ([&] { devices.reset(); });

    EXPECT_LT (took, 1000.0);
    EXPECT_FALSE (log.lines.joinIntoString ("\n").contains ("killing")) << log.lines.joinIntoString ("\n");

    // Nothing posted before the end arrives afterwards.
    testsupport::runMessageLoopFor (std::chrono::milliseconds (200));
}
