#include "devices/endpoints/CommsInputDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace
{
    using testsupport::SessionOnSimulatedBus;

    /** Every key the session announces, in order. */
    struct Announcements
    {
        explicit Announcements (Session& session)
        {
            connection = session.deviceListChanged.connect ([this] (DeviceUID key) { keys.push_back (key); });
        }

        std::vector<DeviceUID> keys;
        sigslot::scoped_connection connection;
    };

    juce::String serialNumber (int n) { return "VT2-" + juce::String (n).paddedLeft ('0', 3); }
}

TEST (Session, ConsolesPluggedBeforeConstructionFillTheFirstSlotsBeforeItReturns)
{
    SessionOnSimulatedBus s;
    auto first = s.plug (0x30, "VT2-A");
    auto second = s.plug (0x4F, "VT2-B");
    s.start();

    // No message has been delivered since the constructor began. Present devices are taken
    // up in the registry's id order.
    auto& session = *s.session;
    const bool secondFirst = s.idOf (second) < s.idOf (first);
    EXPECT_EQ (session.getSlot (secondFirst ? 1 : 0).uid, s.keyOf (first));
    EXPECT_EQ (session.getSlot (secondFirst ? 0 : 1).uid, s.keyOf (second));
    EXPECT_EQ (s.keyOf (second).kind, DeviceKind::compactConsole);
    EXPECT_TRUE (session.getSlot (0).connected.get());
    EXPECT_TRUE (session.getSlot (1).connected.get());
    EXPECT_TRUE (session.getSlot (2).isFree());
    EXPECT_EQ (session.getConnectedDeviceCount(), 2);

    // The slot carries the device's HID facts and its first input device has the device.
    auto& slot = session.findSessionInfo (s.keyOf (second));
    EXPECT_EQ (slot.name.get(), getModelName (getHidVendorIds().maker, 0x4F));
    EXPECT_EQ (slot.serialNumber, "VT2-B");
    const FirmwareVersion reported { 1, 2, 3 };
    EXPECT_EQ (slot.firmwareVersion, reported);
    EXPECT_EQ (slot.inputDevices[0]->deviceId.get(), s.idOf (second));
    EXPECT_EQ (slot.inputDevices[0]->channel.get(), 0);
    EXPECT_EQ (slot.inputDevices[1]->deviceId.get(), -1);

    // Both were announced once: offering the present devices again announces nothing.
    Announcements announced (session);
    session.addPresentHidDevices();
    EXPECT_TRUE (announced.keys.empty());
}

TEST (Session, ArrivalAndRemovalFillAndFreeSlotsAndAnnounceEach)
{
    SessionOnSimulatedBus s;
    s.start();
    Announcements announced (*s.session);

    auto console = s.plug (0x38, "PK-1");
    s.scan();
    ASSERT_EQ (announced.keys, (std::vector<DeviceUID> { s.keyOf (console) }));
    EXPECT_EQ (s.session->getSlot (0).uid, DeviceUID (s.idOf (console), DeviceKind::streamerConsole));
    EXPECT_TRUE (s.session->getSlot (0).connected.get());

    // The endpoint mirror follows the slot's input device: no sound card, so no range.
    EXPECT_EQ (s.session->getSlot (0).microphone.endpointVolume[0].step.get(), 0.0f);
    EXPECT_FALSE (s.session->getSlot (0).microphone.endpointVolume[0].available.get());

    s.unplug (console);
    s.scan();
    EXPECT_EQ (announced.keys, (std::vector<DeviceUID> { s.keyOf (console), s.keyOf (console) }));

    auto& freed = s.session->getSlot (0);
    EXPECT_TRUE (freed.isFree());
    EXPECT_FALSE (freed.connected.get());
    EXPECT_EQ (freed.inputDevices[0]->deviceId.get(), -1);
    EXPECT_TRUE (s.session->getConnectedDeviceUIDs().empty());

    // Unbound: the input device's later changes no longer reach the freed record.
    freed.inputDevices[0]->levelStepDb.set (2.0f);
    EXPECT_EQ (freed.microphone.endpointVolume[0].step.get(), 0.0f);

    // Removing what no slot holds changes and announces nothing.
    s.session->removeDevice ({ 1234, 1 });
    EXPECT_EQ (announced.keys.size(), 2u);
}

TEST (Session, WithEverySlotHeldAFurtherArrivalChangesNothingUntilASlotIsFreed)
{
    SessionOnSimulatedBus s;
    std::vector<std::shared_ptr<peers::SimulatedHidDevice>> consoles;

    for (int i = 0; i < Session::slotCount; ++i)
        consoles.push_back (s.plug (0x30, serialNumber (i)));

    s.start();
    const auto held = s.slotKeys();
    ASSERT_EQ (s.session->getConnectedDeviceCount(), Session::slotCount);

    Announcements announced (*s.session);
    auto extra = s.plug (0x30, serialNumber (99));
    s.scan();
    EXPECT_EQ (s.slotKeys(), held);
    EXPECT_TRUE (announced.keys.empty());

    // Unplugging frees that slot; while consoles hold slots every removal re-runs arrival,
    // so the device left out takes the freed slot at once.
    const auto freed = std::find (held.begin(), held.end(), s.keyOf (consoles[5])) - held.begin();
    s.unplug (consoles[5]);
    s.scan();
    EXPECT_EQ (announced.keys, (std::vector<DeviceUID> { s.keyOf (consoles[5]), s.keyOf (extra) }));
    EXPECT_EQ (s.session->getSlot ((int) freed).uid, s.keyOf (extra));
    EXPECT_EQ (s.session->getConnectedDeviceCount(), Session::slotCount);
}

TEST (Session, ConnectedKeysComeSortedByKindThenId)
{
    SessionOnSimulatedBus s;
    std::vector<std::shared_ptr<peers::SimulatedHidDevice>> devices;

    for (const auto& [product, serial] : { std::pair { 0x4F, "B1" }, { 0x30, "A1" }, { 0x4F, "B2" }, { 0x38, "P1" }, { 0x30, "A2" } })
        devices.push_back (s.plug ((juce::uint16) product, serial));

    s.start();
    auto keys = s.session->getConnectedDeviceUIDs();
    ASSERT_EQ (keys.size(), devices.size());
    EXPECT_TRUE (std::is_sorted (keys.begin(), keys.end()));
    EXPECT_EQ (keys.front().kind, DeviceKind::mainConsole);
    EXPECT_EQ (keys.back().kind, DeviceKind::streamerConsole);

    // The slots themselves keep the order the devices were taken up in (by id), whatever
    // their kinds.
    std::vector<int> slotIds;

    for (int i = 0; i < (int) devices.size(); ++i)
        slotIds.push_back (s.session->getSlot (i).uid.id);

    EXPECT_TRUE (std::is_sorted (slotIds.begin(), slotIds.end()));
}

TEST (Session, SuspendPostsTheRuleWhichTakesIdsAwayAndGivesThemBack)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    s.start();
    testsupport::drainMessageLoop();
    auto& input = *s.session->getSlot (0).inputDevices[0];

    s.appSuspended.set (true);
    // Posted, never run inside the flag's own notification.
    EXPECT_EQ (input.deviceId.get(), s.idOf (console));
    EXPECT_FALSE (s.session->suspended.get());

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return s.session->suspended.get(); }));
    EXPECT_EQ (input.deviceId.get(), -1);
    EXPECT_FALSE (s.session->isDeviceConnected (s.keyOf (console)));

    // Asleep, arrivals are ignored.
    Announcements announced (*s.session);
    auto late = s.plug (0x4F, "VT2-B");
    s.scan();
    EXPECT_TRUE (announced.keys.empty());
    EXPECT_TRUE (s.session->getSlot (1).isFree());

    // On resume the ids come back and the device that arrived meanwhile is taken up.
    s.appSuspended.set (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! s.session->suspended.get(); }));
    EXPECT_EQ (input.deviceId.get(), s.idOf (console));
    EXPECT_EQ (announced.keys, (std::vector<DeviceUID> { s.keyOf (late) }));
    EXPECT_EQ (s.session->getSlot (1).uid, s.keyOf (late));
}

TEST (Session, BuiltWhileTheApplicationSleepsSlotsGetNoDeviceId)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    s.appSuspended.set (true);
    s.start();

    // The rule is only posted: the present console is taken up, but not addressed.
    EXPECT_TRUE (s.session->getSlot (0).connected.get());
    EXPECT_EQ (s.session->getSlot (0).inputDevices[0]->deviceId.get(), -1);

    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return s.session->suspended.get(); }));
    EXPECT_EQ (s.session->getSlot (0).inputDevices[0]->deviceId.get(), -1);

    s.appSuspended.set (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! s.session->suspended.get(); }));
    EXPECT_EQ (s.session->getSlot (0).inputDevices[0]->deviceId.get(), s.idOf (console));
}

TEST (Session, APostedSuspendRuleDoesNothingOnceTheSessionIsGone)
{
    SessionOnSimulatedBus s;
    s.plug (0x30, "VT2-A");
    s.start();
    s.appSuspended.set (true);
    s.session.reset();
    testsupport::drainMessageLoop();
    SUCCEED();
}

TEST (Session, ConnectionNeedsAnOpenInputDeviceAndForAConsoleItsTree)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    auto hub = s.plug (0x65, "HUB-1");
    auto unknown = s.plug (0x08, "X-1");
    s.start();

    // A hub has no model but a connected slot; so has a product the table does not know.
    EXPECT_TRUE (s.session->isDeviceConnected (s.keyOf (hub)));
    EXPECT_EQ (s.keyOf (unknown).kind, DeviceKind::none);
    EXPECT_TRUE (s.session->isDeviceConnected (s.keyOf (unknown)));

    // A console answers only once its model's tree has arrived; none is built here yet.
    EXPECT_TRUE (s.session->getSlot (0).inputDevices[0]->isOpen());
    EXPECT_FALSE (s.session->isDeviceConnected (s.keyOf (console)));

    EXPECT_FALSE (s.session->isDeviceConnected ({ 1, 1 }));
    EXPECT_FALSE (s.session->isDeviceConnected (noDeviceUID));
}

TEST (Session, RemovalAnnouncedOffTheMessageThreadIsHandledOnIt)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    s.start();
    Announcements announced (*s.session);

    // Off the bus first, so the registry's own scan cannot bring it back meanwhile.
    s.unplug (console);
    std::thread teller ([&] { s.devices.removeDevice (s.idOf (console)); });
    teller.join();

    EXPECT_FALSE (s.session->getSlot (0).isFree());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return s.session->getSlot (0).isFree(); }));
    EXPECT_EQ (announced.keys.front(), s.keyOf (console));
}
