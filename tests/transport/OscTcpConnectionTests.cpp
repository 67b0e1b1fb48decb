#include "peers/OscTcpPeer.h"
#include "support/HeapUse.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatch.h"
#include "transport/OscGoldenPackets.h"
#include "transport/osc/OscTcpConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace std::chrono_literals;
using Status = Osc::Connection::Status;

namespace
{
    class CapturingLogger : public juce::Logger
    {
    public:
        explicit CapturingLogger (juce::StringArray& target) : lines (target) {}
        void logMessage (const juce::String& message) override { lines.add (message); }

    private:
        juce::StringArray& lines;
    };

    juce::MemoryBlock lengthBytes (juce::int32 n)
    {
        juce::MemoryBlock b (4);
        Osc::FrameAssembler::writeLength (b.getData(), n);
        return b;
    }
}

/** A connection under test and a loopback peer standing in for the video console, with
    everything the connection's signals deliver. */
class OscLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (peer.listen()) << peer.getAddress();
        watch (connection);
    }

    void watch (Osc::TcpConnection& c)
    {
        c.statusChanged.connect ([this] (Status s) {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            statuses.push_back (s);
        });
        c.messageReceived.connect ([this] (const juce::OSCMessage& m) {
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            messages.push_back (m);
        });
        c.bundleReceived.connect ([this] (const juce::OSCBundle& b) { bundles.push_back (b); });
        c.formatErrorReceived.connect ([this] (const juce::MemoryBlock& b) { formatErrors.push_back (b); });
    }

    void connectAndAccept (bool legacy = false)
    {
        const auto connectedBefore = count (Status::Connected);
        ASSERT_TRUE (connection.connect (peer.getAddress(), legacy));
        ASSERT_TRUE (peer.acceptClient());
        ASSERT_TRUE (until ([&] { return count (Status::Connected) > connectedBefore; }));
        ASSERT_TRUE (connection.isConnected());
    }

    int count (Status s) const { return (int) std::count (statuses.begin(), statuses.end(), s); }

    // connect always begins by tearing down whatever was there, reporting Disconnected.
    bool stillConnected() const { return ! statuses.empty() && statuses.back() == Status::Connected; }
    bool linkLost() const { return count (Status::Connected) > 0 && ! stillConnected(); }

    static bool until (const std::function<bool()>& condition, std::chrono::milliseconds timeout = testsupport::eventTimeout)
    {
        return testsupport::runMessageLoopUntil (condition, timeout);
    }

    peers::OscTcpPeer peer { peers::OscTcpPeer::uniqueLoopbackAddress() };
    Osc::TcpConnection connection;

    std::vector<Status> statuses;
    std::vector<juce::OSCMessage> messages;
    std::vector<juce::OSCBundle> bundles;
    std::vector<juce::MemoryBlock> formatErrors;
};

//==============================================================================
TEST_F (OscLink, SendsGoldenFramesForMessageAndBundle)
{
    connectAndAccept();

    ASSERT_TRUE (connection.send (oscgolden::message()));
    ASSERT_TRUE (connection.send (oscgolden::bundle()));
    ASSERT_TRUE (peer.nextBundle().has_value());

    auto expected = oscgolden::framed (oscgolden::messageBytes());
    const auto bundleFrame = oscgolden::framed (oscgolden::bundleBytes());
    expected.append (bundleFrame.getData(), bundleFrame.getSize());

    EXPECT_EQ (peer.rawBytesReceived(), expected);
}

TEST_F (OscLink, ReceivesGoldenFramesAsMessageAndBundle)
{
    connectAndAccept();

    ASSERT_TRUE (peer.sendRaw (oscgolden::framed (oscgolden::messageBytes())));
    ASSERT_TRUE (peer.sendRaw (oscgolden::framed (oscgolden::bundleBytes())));
    ASSERT_TRUE (until ([&] { return ! bundles.empty(); }));

    ASSERT_EQ (messages.size(), 1u);
    const auto& m = messages[0];
    EXPECT_EQ (m.getAddressPattern().toString(), "/vol");
    ASSERT_EQ (m.size(), 5);
    EXPECT_EQ (m[0].getInt32(), 1);
    EXPECT_EQ (m[1].getFloat32(), 0.5f);
    EXPECT_EQ (m[2].getString(), "hi");
    EXPECT_EQ (m[3].getBlob().getSize(), 3u);
    EXPECT_EQ (m[4].getColour().alpha, 0x44);

    ASSERT_EQ (bundles[0].size(), 1);
    EXPECT_EQ (bundles[0][0].getMessage().getAddressPattern().toString(), "/ok");
    EXPECT_EQ (bundles[0][0].getMessage()[0].getInt32(), 7);
    EXPECT_TRUE (formatErrors.empty());
}

TEST_F (OscLink, ReassemblesFramesSplitAcrossReadsAndSkipsKeepAlives)
{
    connectAndAccept();

    auto stream = lengthBytes (0);
    stream.append (lengthBytes (-3).getData(), 4);
    const auto frame = oscgolden::framed (oscgolden::messageBytes());
    stream.append (frame.getData(), frame.getSize());
    const auto second = peers::OscTcpPeer::frameOf (juce::OSCMessage ("/second", 2.0f));
    stream.append (second.getData(), second.getSize());

    // Cut inside a length, then inside a body; each piece arrives on its own.
    const auto bytes = static_cast<const char*> (stream.getData());
    const size_t cuts[] { 0, 2, 10, 14, 30, stream.getSize() };

    for (size_t i = 0; i + 1 < std::size (cuts); ++i)
    {
        ASSERT_TRUE (peer.sendRaw (bytes + cuts[i], cuts[i + 1] - cuts[i]));
        testsupport::runMessageLoopFor (30ms);
    }

    ASSERT_TRUE (until ([&] { return messages.size() == 2; }));
    EXPECT_EQ (messages[0].getAddressPattern().toString(), "/vol");
    EXPECT_EQ (messages[1].getAddressPattern().toString(), "/second");
    EXPECT_TRUE (formatErrors.empty());
    EXPECT_TRUE (stillConnected());
}

TEST_F (OscLink, MalformedPacketsAreFormatErrorsAndTheLinkStays)
{
    connectAndAccept();

    const auto unknownTag = oscgolden::bytesOf ({ '/', 'a', 0, 0, ',', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    auto sizeMismatch = oscgolden::messageBytes();
    sizeMismatch.ensureSize (sizeMismatch.getSize() + 4, true);

    ASSERT_TRUE (peer.sendFrame (unknownTag));
    ASSERT_TRUE (peer.sendFrame (sizeMismatch));
    ASSERT_TRUE (peer.send (juce::OSCMessage ("/still/here")));

    ASSERT_TRUE (until ([&] { return ! messages.empty(); }));
    ASSERT_EQ (formatErrors.size(), 2u);
    EXPECT_EQ (formatErrors[0], unknownTag);
    EXPECT_EQ (formatErrors[1], sizeMismatch);
    EXPECT_EQ (messages[0].getAddressPattern().toString(), "/still/here");

    // And the link still works the other way.
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/reply")));
    ASSERT_TRUE (peer.nextMessage().has_value());
    EXPECT_TRUE (stillConnected());
    EXPECT_TRUE (connection.isConnected());
}

TEST_F (OscLink, OversizedLengthDropsTheLinkWithFormatError)
{
    connectAndAccept();

    const auto huge = lengthBytes (Osc::TcpConnection::maxFrameSize + 1);
    ASSERT_TRUE (peer.sendRaw (huge));

    ASSERT_TRUE (until ([&] { return linkLost(); }));
    ASSERT_EQ (formatErrors.size(), 1u);
    EXPECT_EQ (formatErrors[0], huge);
    EXPECT_FALSE (connection.isConnected());
    EXPECT_TRUE (peers::OscTcpPeer::waitUntil ([&] { return peer.clientHasClosed(); }, 30000));
}

TEST_F (OscLink, PeerClosingMidFrameDisconnectsOnceAndDeliversNothing)
{
    connectAndAccept();

    auto partial = lengthBytes (100);
    partial.append ("/partial", 8);
    ASSERT_TRUE (peer.sendRaw (partial));
    testsupport::runMessageLoopFor (50ms);
    peer.closeClient();

    ASSERT_TRUE (until ([&] { return linkLost(); }));
    testsupport::runMessageLoopFor (200ms);

    EXPECT_EQ ((std::vector<Status> { Status::Disconnected, Status::Connected, Status::Disconnected }), statuses);
    EXPECT_TRUE (messages.empty());
    EXPECT_TRUE (formatErrors.empty());
    EXPECT_FALSE (connection.isConnected());
    EXPECT_FALSE (connection.send (juce::OSCMessage ("/nobody")));
}

TEST_F (OscLink, ReconnectsAfterThePeerWentAway)
{
    connectAndAccept();
    peer.closeClient();
    ASSERT_TRUE (until ([&] { return linkLost(); }));

    connectAndAccept();
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/again", 1)));
    const auto m = peer.nextMessage();
    ASSERT_TRUE (m.has_value());
    EXPECT_EQ (m->getAddressPattern().toString(), "/again");

    ASSERT_TRUE (peer.send (juce::OSCMessage ("/welcome/back")));
    ASSERT_TRUE (until ([&] { return ! messages.empty(); }));

    // connect always begins by tearing down and reporting Disconnected, even after the
    // link had already gone.
    EXPECT_EQ ((std::vector<Status> { Status::Disconnected, Status::Connected, Status::Disconnected,
                                      Status::Disconnected, Status::Connected }),
               statuses);
}

TEST_F (OscLink, ConnectWhileConnectedTearsDownFirstThenConnects)
{
    connectAndAccept();
    connectAndAccept();

    testsupport::runMessageLoopFor (150ms);
    EXPECT_EQ ((std::vector<Status> { Status::Disconnected, Status::Connected, Status::Disconnected, Status::Connected }),
               statuses);
}

TEST_F (OscLink, ConnectToAbsentConsoleFailsWithoutEvents)
{
    peer.close();
    EXPECT_FALSE (connection.connect (peer.getAddress(), false));
    testsupport::runMessageLoopFor (50ms);

    EXPECT_EQ ((std::vector<Status> { Status::Disconnected }), statuses);
    EXPECT_FALSE (connection.isConnected());
    EXPECT_FALSE (connection.send (juce::OSCMessage ("/nobody")));
    EXPECT_EQ (connection.sendBytes ("abcd", 4), -1);
}

TEST_F (OscLink, SendingSwitchedOffWritesNothing)
{
    connectAndAccept();

    connection.sendingEnabled = false;
    EXPECT_FALSE (connection.send (juce::OSCMessage ("/suppressed")));
    EXPECT_FALSE (connection.send (oscgolden::bundle()));

    connection.sendingEnabled = true;
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/allowed")));

    const auto first = peer.nextFrame();
    ASSERT_TRUE (first.has_value());
    ASSERT_EQ (first->kind, peers::OscTcpPeer::Frame::Kind::message);
    EXPECT_EQ (first->message->getAddressPattern().toString(), "/allowed");
}

TEST_F (OscLink, KeepAliveGoesOutAfterASilentSecond)
{
    connectAndAccept();
    const auto start = juce::Time::getMillisecondCounterHiRes();

    ASSERT_TRUE (until ([&] { return peer.keepAlivesReceived() > 0; }, 30000ms));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_GT (elapsed, 900.0);
    EXPECT_EQ (peer.rawBytesReceived(), oscgolden::bytesOf ({ 0, 0, 0, 0 }));
    EXPECT_TRUE (connection.isConnected());
    EXPECT_TRUE (stillConnected());
}

TEST_F (OscLink, LegacyPeerIsNeverSentKeepAlives)
{
    connectAndAccept (true);
    testsupport::runMessageLoopFor (1800ms);

    EXPECT_EQ (peer.keepAlivesReceived(), 0);
    EXPECT_EQ (peer.rawBytesReceived().getSize(), 0u);
    EXPECT_TRUE (connection.isConnected());
}

TEST_F (OscLink, ConcurrentSendersNeverInterleaveFrames)
{
    connectAndAccept();

    constexpr int threads = 4, perThread = 500;
    std::vector<std::thread> senders;

    for (int t = 0; t < threads; ++t)
        senders.emplace_back ([this, t] {
            for (int i = 0; i < perThread; ++i)
                EXPECT_TRUE (connection.send (juce::OSCMessage ("/sender/" + juce::String (t), i, juce::String::repeatedString ("x", i % 37))));
        });

    for (auto& s : senders)
        s.join();

    ASSERT_TRUE (peers::OscTcpPeer::waitUntil ([&] { return peer.messagesReceived() == threads * perThread; }, 30000));

    std::vector<int> next (threads, 0);

    while (auto f = peer.nextFrame (0))
    {
        ASSERT_EQ (f->kind, peers::OscTcpPeer::Frame::Kind::message);
        const auto t = f->message->getAddressPattern().toString().getTrailingIntValue();
        EXPECT_EQ ((*f->message)[0].getInt32(), next[(size_t) t]++);
    }
}

TEST_F (OscLink, AFloodWhileTheMessageThreadIsHeldWaitsInTheSocketAndArrivesWhole)
{
    // 400,000 small messages, each numbered, as one stream: about 6 MB on the wire, but
    // several hundred MB once decoded if the reader kept reading.
    constexpr int count = 400000;
    juce::MemoryOutputStream stream;

    for (int i = 0; i < count; ++i)
        stream << peers::OscTcpPeer::frameOf (juce::OSCMessage (juce::OSCAddressPattern ("/f"), i));

    Osc::TcpConnection flooded;
    int delivered = 0, outOfOrder = 0;
    flooded.messageReceived.connect ([&] (const juce::OSCMessage& m) {
        outOfOrder += m.size() == 1 && m[0].isInt32() && m[0].getInt32() == delivered ? 0 : 1;
        ++delivered;
    });

    ASSERT_TRUE (flooded.connect (peer.getAddress(), false));
    ASSERT_TRUE (peer.acceptClient());
    ASSERT_TRUE (until ([&] { return flooded.isConnected(); }));

    std::atomic<bool> allSent { false }, sendFailed { false };
    std::thread sender ([&] {
        constexpr size_t chunk = 65536;

        for (size_t at = 0; at < stream.getDataSize() && ! sendFailed; at += chunk)
            if (! peer.sendRaw (static_cast<const char*> (stream.getData()) + at, juce::jmin (chunk, stream.getDataSize() - at)))
                sendFailed = true;

        allSent = true;
    });

    // The message thread is busy elsewhere for three seconds: nothing is delivered meanwhile.
    const auto before = testsupport::liveHeapBytes();
    std::size_t peak = before;
    const auto heldUntil = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < heldUntil)
    {
        peak = std::max (peak, testsupport::liveHeapBytes());
        std::this_thread::sleep_for (10ms);
    }

    EXPECT_EQ (delivered, 0);
    EXPECT_LT ((double) (peak - before) / (1024.0 * 1024.0), 64.0) << "what waits for the message thread is bounded";

    // Once the message thread is free again, everything arrives, in order, on the same link.
    EXPECT_TRUE (until ([&] { return delivered == count; }, 60s)) << delivered;
    sender.join();
    EXPECT_TRUE (allSent);
    EXPECT_FALSE (sendFailed) << "the console's writes waited; none failed";
    EXPECT_EQ (outOfOrder, 0);
    EXPECT_TRUE (flooded.isConnected());
    flooded.disconnect (-1, false);
}

TEST (OscLinkLifetime, DestroyingConnectedLinkStopsQuicklyAndStaysSilent)
{
    peers::OscTcpPeer peer { peers::OscTcpPeer::uniqueLoopbackAddress() };
    ASSERT_TRUE (peer.listen());

    auto connection = std::make_unique<Osc::TcpConnection>();
    std::vector<Status> statuses;
    connection->statusChanged.connect ([&] (Status s) { statuses.push_back (s); });

    ASSERT_TRUE (connection->connect (peer.getAddress(), false));
    ASSERT_TRUE (peer.acceptClient());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return statuses.size() == 2; }));
    ASSERT_TRUE (peer.sendRaw (oscgolden::framed (oscgolden::messageBytes())));

    EXPECT_LT (testsupport::callHeldMs ([&] { connection.reset(); }), 2000.0);

    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ ((std::vector<Status> { Status::Disconnected, Status::Connected }), statuses);
    EXPECT_TRUE (peers::OscTcpPeer::waitUntil ([&] { return peer.clientHasClosed(); }, 30000));
}

//==============================================================================
TEST_F (OscLink, LogsAddressesAndTagsButRedactsSecrets)
{
    juce::StringArray lines;
    connection.setLogSink (std::make_unique<CapturingLogger> (lines));
    connectAndAccept();

    ASSERT_TRUE (connection.send (juce::OSCMessage ("/mixer/gain", 3, 0.25f)));
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/network/wifi/password", juce::String ("hunter2"))));
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/ndi/bridgeEncryptionKey", juce::String ("s3cret"))));
    ASSERT_TRUE (connection.send (juce::OSCMessage ("/meters/masks", 1)));
    ASSERT_TRUE (connection.send (oscgolden::bundle()));

    ASSERT_TRUE (peer.send (juce::OSCMessage ("/stream/streamKey", juce::String ("live_123"))));
    ASSERT_TRUE (peer.sendFrame (oscgolden::bytesOf ({ '/', 'a', 0, 0, ',', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 })));
    ASSERT_TRUE (until ([&] { return ! formatErrors.empty(); }));

    const auto all = lines.joinIntoString ("\n");
    EXPECT_FALSE (all.contains ("hunter2")) << all;
    EXPECT_FALSE (all.contains ("s3cret")) << all;
    EXPECT_FALSE (all.contains ("live_123")) << all;
    EXPECT_FALSE (all.contains ("/meters")) << all;

    auto lineEndingWith = [&] (const juce::String& text) {
        for (auto& l : lines)
            if (l.endsWith (": " + text))
                return true;

        return false;
    };

    EXPECT_TRUE (lineEndingWith ("[Send] /mixer/gain ,if 3 0.25")) << all;
    EXPECT_TRUE (lineEndingWith ("[Send] /network/wifi/password ,s <redacted>")) << all;
    EXPECT_TRUE (lineEndingWith ("[Send] /ndi/bridgeEncryptionKey ,s <redacted>")) << all;
    EXPECT_TRUE (lineEndingWith ("[Send] [OSC Bundle]")) << all;
    EXPECT_TRUE (lineEndingWith ("[Receive] /stream/streamKey ,s <redacted>")) << all;
    EXPECT_TRUE (lineEndingWith ("[Receive] FORMAT ERROR!")) << all;
}

TEST (OscLogger, SecretAddressesAreRecognisedByTheirWords)
{
    for (auto* address : { "/wifi/password", "/network/wifiPassphrase", "/stream/1/streamKey", "/show/stream/3/stream_key", "/ndi/bridgeEncryptionKey",
                           "/calling/sip_pin", "/auth/token", "/device/PIN" })
        EXPECT_TRUE (Osc::Logger::carriesSecret (address)) << address;

    for (auto* address : { "/mixer/gain", "/device/pipLayout/1/element", "/ping", "/scene/1/mapping", "/ptzPreset" })
        EXPECT_FALSE (Osc::Logger::carriesSecret (address)) << address;
}
