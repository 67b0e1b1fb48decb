// The whole road on the sandbox's loopback: simulated consoles are discovered by the
// application's session, each fills a video console slot with a device object bound to the
// slot's mirror, a page's connect request completes the handshake, values cross both ways
// exactly once, and when a console falls silent its slot is freed, unbound and its object
// deleted. This broadcasts: only inside scripts/in-sandbox.

#include "devices/videoconsole/device/Quenlor.h"
#include "devices/videoconsole/discovery/QuenlorDevices.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/VideoConsoleSlots.h"
#include "peers/SimulatedVideoConsole.h"
#include "peers/VideoConsoleDiscoveryPeer.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <memory>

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

    BaseSessionInfo* slotOf (Session& session, DeviceUID key)
    {
        for (int i = 0; i < Session::slotCount; ++i)
            if (session.getSlot (i).uid == key)
                return &session.getSlot (i);

        return nullptr;
    }
}

TEST (VideoConsoleRoad, TwoConsolesFillSlotsAndOneConnectsCrossesValuesOnceAndLeavesWhenSilent)
{
    peers::DiscoveryTestLock discoveryLock;

    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

    // An address of its own: other tests name 127.0.0.2 for their consoles at the same time.
    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());
    peers::VideoConsoleDiscoveryPeer answers (console.getAddress());
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Road console", "ROAD-1", "2.1.0", {}, 1));
    ASSERT_TRUE (answers.start());
    peers::VideoConsoleDiscoveryPeer other ("127.0.0.3");
    other.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Second console", "ROAD-2", "2.2.0"));
    ASSERT_TRUE (other.start());

    const DeviceUID key { QuenlorDevices::parseIPv4 (console.getAddress()), DeviceKind::videoConsole };
    const DeviceUID otherKey { QuenlorDevices::parseIPv4 ("127.0.0.3"), DeviceKind::videoConsole };

    testsupport::SessionOnSimulatedBus s;
    s.videoConsoles.discovery = {};   // the application's: every interface, here only lo
    std::vector<DeviceUID> announced;
    s.start();
    auto& session = *s.session;
    auto listLink = session.deviceListChanged.connect ([&] (DeviceUID k) { announced.push_back (k); });

    ASSERT_TRUE (until ([&] { return slotOf (session, key) != nullptr && slotOf (session, otherKey) != nullptr; }, 30000));
    auto& slot = *slotOf (session, key);
    EXPECT_EQ (slot.name.get(), "Road console");
    EXPECT_EQ (slot.serialNumber, "ROAD-1");
    EXPECT_EQ (slot.video.firmwareVersionText.get(), "2.1.0");
    EXPECT_EQ (slot.video.ipAddress.get(), console.getAddress());
    EXPECT_EQ ((int) slot.video.boardModel.get(), 1);
    EXPECT_EQ (slotOf (session, otherKey)->name.get(), "Second console");
    EXPECT_EQ (std::count (announced.begin(), announced.end(), key), 1);
    EXPECT_EQ (std::count (announced.begin(), announced.end(), otherKey), 1);

    // A page asks for the link through the slot.
    int connectedNotices = 0;
    slot.video.oscConnected.connect ([&] { ++connectedNotices; });
    slot.video.connectRequested();
    ASSERT_TRUE (console.acceptClient());
    ASSERT_TRUE (until ([&] { return slot.video.oscLinkUp.get(); }, 30000));
    EXPECT_EQ (connectedNotices, 1);
    auto& device = *dynamic_cast<Quenlor*> (slot.device.get());
    EXPECT_TRUE (device.connected.get());
    EXPECT_TRUE (session.getVideoConsoles().getDevice<QuenlorMetersClient> (key).metersEnabled.get());

    // A page writes the mirror: the console hears it once.
    auto& mirror = slot.video.getQuenlorInfo();
    mirror.transitionTime.set (750);
    ASSERT_TRUE (until ([&] { return countOf (console.received(), "/show/transition_time") >= 1; }, 30000));
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (countOf (console.received(), "/show/transition_time"), 1);
    EXPECT_EQ (device.model.transitionTime.get(), 750);

    // The console reports: the mirror hears it once, and nothing is sent back.
    int mirrorNotices = 0;
    auto watch = mirror.showName.changed.connect ([&] (const juce::String&) { ++mirrorNotices; });
    const auto sentBefore = console.receivedCount();
    ASSERT_TRUE (console.report ("/show/name", { juce::String ("Evening show") }));
    ASSERT_TRUE (until ([&] { return mirror.showName.get() == "Evening show"; }, 30000));
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    EXPECT_EQ (mirrorNotices, 1);
    EXPECT_EQ (console.receivedCount(), sentBefore) << "a reported value is not echoed";

    // The console falls silent: its slot is freed and unbound; the slot's model goes back to
    // a new model's values, so no page shows the console that left; the other console stays.
    answers.setReplyMode (peers::VideoConsoleDiscoveryPeer::ReplyMode::silent);
    answers.setLivenessMode (peers::VideoConsoleDiscoveryPeer::LivenessMode::stop);
    ASSERT_TRUE (until ([&] { return slotOf (session, key) == nullptr; }, 30000));
    EXPECT_FALSE (slot.connected.get());
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (std::count (announced.begin(), announced.end(), key), 2);
    EXPECT_EQ (mirror.showName.get(), std::make_unique<QuenlorInfo>()->showName.get());
    EXPECT_EQ (mirror.transitionTime.changed.slot_count(), 0u) << "no link is left on the mirror";
    EXPECT_EQ (mirror.showName.changed.slot_count(), 1u) << "only the test's own watcher";
    EXPECT_NE (slotOf (session, otherKey), nullptr);

    mirror.transitionTime.set (800);   // reaches nothing
    EXPECT_TRUE (console.nothingReceivedWithin (200));
    watch.disconnect();
    listLink.disconnect();
}

TEST (VideoConsoleRoad, AConsoleHeldBackForItsFirmwareIsAdmittedOnceItAnswersWithANewerOne)
{
    peers::DiscoveryTestLock discoveryLock;

    for (const auto& n : NetworkAdapters::listInterfaceNames())
        ASSERT_EQ (n, "lo") << "discovery broadcasts on every interface: run this test inside scripts/in-sandbox";

    // Consoles below 1.5.0 must be updated first; the reference is process-wide.
    struct LowestSupported
    {
        LowestSupported() { setReferenceVersionAlt ("1.5.0", false); }
        ~LowestSupported() { setReferenceVersionAlt ({}, false); }
    } lowest;

    peers::VideoConsoleDiscoveryPeer answers ("127.0.0.4");
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Updated console", "ROAD-4", "1.2.3"));
    ASSERT_TRUE (answers.start());
    const DeviceUID key { QuenlorDevices::parseIPv4 ("127.0.0.4"), DeviceKind::videoConsole };

    testsupport::SessionOnSimulatedBus s;
    s.videoConsoles.discovery = {};
    s.start();
    auto& session = *s.session;
    int held = 0;
    auto heldLink = session.updateRequired.connect ([&] (DeviceUID k) { held += k == key ? 1 : 0; });

    ASSERT_TRUE (until ([&] { return held == 1; }, 30000));
    EXPECT_EQ (slotOf (session, key), nullptr);

    // Its firmware is updated and it restarts faster than its liveness link notices: the
    // next answer carries the new version.
    answers.setReplyText (peers::VideoConsoleDiscoveryPeer::replyXml ("Updated console", "ROAD-4", "2.1.0"));
    ASSERT_TRUE (until ([&] { return slotOf (session, key) != nullptr; }, 30000));
    EXPECT_EQ (slotOf (session, key)->video.firmwareVersionText.get(), "2.1.0");
    EXPECT_EQ (held, 1);
    EXPECT_EQ (answers.livenessLinksAccepted(), 1) << "the console never left";
    heldLink.disconnect();
}
