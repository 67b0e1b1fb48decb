// The whole road on the sandbox's loopback: a simulated console is discovered, its device
// object is created and bound to a session slot's mirror, the handshake completes, values
// cross both ways exactly once, and when the console falls silent the device is removed,
// unbound and destroyed. This broadcasts: only inside scripts/in-sandbox.

#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "peers/VideoConsoleSession.h"

#include <gtest/gtest.h>

namespace
{
    bool until (const std::function<bool()>& condition, int ms)
    {
        return testsupport::runMessageLoopUntil (condition, std::chrono::milliseconds (ms));
    }

    int countOf (const std::vector<peers::SimulatedVideoConsole::Received>& log, const juce::String& address)
    {
        return (int) std::count_if (log.begin(), log.end(), [&] (const auto& r) { return r.address == address; });
    }
}

TEST (VideoConsoleRoad, DiscoveryBindingAndHandshakeThenValuesCrossOnceUntilTheConsoleGoes)
{
    peers::DiscoveryTestLock discoveryLock;

    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

    peers::SimulatedVideoConsole console ("127.0.0.20");
    ASSERT_TRUE (console.start());
    peers::VideoConsoleDiscoveryPeer answers (console.getAddress());
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Road console", "ROAD-1"));
    ASSERT_TRUE (answers.start());
    const auto key = QuenlorDevices::parseIPv4 (console.getAddress());

    QuenlorDevices discovery;
    peers::VideoConsoleSession session (discovery);

    ASSERT_TRUE (until ([&] { return session.deviceOf (key) != nullptr; }, 3000));
    auto& slot = *session.slotOf (key);
    auto& mirror = *slot.mirror;
    EXPECT_EQ (slot.name.get(), "Road console") << "the slot's name follows the console's";

    ASSERT_TRUE (console.acceptClient());
    ASSERT_TRUE (until ([&] { return slot.connected.get(); }, 5000));
    auto& device = *slot.device;
    EXPECT_TRUE (device.connected.get());
    EXPECT_TRUE (device.metersEnabled.get());

    // A page writes the mirror: the console hears it once.
    mirror.transitionTime.set (750);
    ASSERT_TRUE (until ([&] { return countOf (console.received(), "/show/transition_time") >= 1; }, 3000));
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (countOf (console.received(), "/show/transition_time"), 1);
    EXPECT_EQ (device.transitionTime.get(), 750);

    // The console reports: the mirror hears it once, and nothing is sent back.
    int mirrorNotices = 0;
    auto watch = mirror.showName.changed.connect ([&] (const juce::String&) { ++mirrorNotices; });
    const auto sentBefore = console.receivedCount();
    ASSERT_TRUE (console.report ("/show/name", { juce::String ("Evening show") }));
    ASSERT_TRUE (until ([&] { return mirror.showName.get() == "Evening show"; }, 3000));
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (mirrorNotices, 1);
    EXPECT_EQ (console.receivedCount(), sentBefore) << "a reported value is not echoed";

    // The console falls silent: removed, unbound, destroyed; the mirror keeps the last values.
    answers.setReplyMode (peers::VideoConsoleDiscoveryPeer::ReplyMode::silent);
    answers.setLivenessMode (peers::VideoConsoleDiscoveryPeer::LivenessMode::stop);
    ASSERT_TRUE (until ([&] { return session.devicesDestroyed == 1; }, 8000));
    EXPECT_EQ (session.deviceOf (key), nullptr);
    EXPECT_EQ (mirror.showName.get(), "Evening show");
    EXPECT_EQ (mirror.transitionTime.changed.slot_count(), 0u) << "no link is left on the mirror";
    EXPECT_EQ (mirror.showName.changed.slot_count(), 1u) << "only the test's own watcher";

    mirror.transitionTime.set (800);   // reaches nothing
    EXPECT_TRUE (console.nothingReceivedWithin (200));
}
