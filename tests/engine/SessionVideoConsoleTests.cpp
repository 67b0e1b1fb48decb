// The session's video console slots, with discovery cycles played by the test: nothing is
// broadcast, so these run anywhere (one links to a simulated console on loopback).

#include "core/FirmwareVersion.h"
#include "devices/endpoints/CommsInputDevice.h"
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
#include "transport/osc/OscConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using testsupport::SessionOnSimulatedBus;
    using Peer = peers::VideoConsoleDiscoveryPeer;

    /** The four reference versions are process-wide: each test sets its own and leaves them
        empty, as every other test expects. */
    struct ReferenceVersions
    {
        ReferenceVersions (juce::String lowest, juce::String highest, juce::String lowestOther = {}, juce::String highestOther = {})
        {
            setReferenceVersionAlt (lowest, false);
            setReferenceVersion (highest, false);
            setReferenceVersionAlt (lowestOther, true);
            setReferenceVersion (highestOther, true);
        }

        ~ReferenceVersions()
        {
            for (auto slot : { false, true })
            {
                setReferenceVersionAlt ({}, slot);
                setReferenceVersion ({}, slot);
            }
        }
    };

    struct VideoConsoleSignals
    {
        explicit VideoConsoleSignals (Session& session)
        {
            links.emplace_back (session.deviceListChanged.connect ([this] (DeviceUID key) { listChanged.push_back (key); }));
            links.emplace_back (session.updateRequired.connect ([this] (DeviceUID key) { updateRequired.push_back (key); }));
        }

        std::vector<DeviceUID> listChanged, updateRequired;
        std::vector<sigslot::scoped_connection> links;
    };

    /** A session whose discovery never watches: the test plays its cycles. */
    struct VideoSession
    {
        VideoSession() { s.start(); }

        QuenlorDevices& discovery() { return s.session->getVideoConsoles().getDiscovery(); }

        void answer (const juce::String& address, const juce::String& xml, int connectionType = QuenlorDevices::wifi)
        {
            discovery().applyReplies ({ { address, xml, connectionType } });
        }

        /** The console object a slot holds, or null. */
        Quenlor* consoleIn (int slot) { return dynamic_cast<Quenlor*> (s.session->getSlot (slot).device.get()); }

        SessionOnSimulatedBus s;
    };

    DeviceUID videoKey (const juce::String& address) { return { QuenlorDevices::parseIPv4 (address), DeviceKind::videoConsole }; }
}

TEST (SessionVideoConsole, AFoundConsoleFillsAKind32SlotWithTheFactsOfItsReplyAndABoundDeviceObject)
{
    VideoSession v;
    auto& session = *v.s.session;
    VideoConsoleSignals signals (session);
    const auto key = videoKey ("127.0.0.2");

    v.answer ("127.0.0.2", Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1", {}, 2), QuenlorDevices::ethernet);

    ASSERT_EQ (signals.listChanged, std::vector<DeviceUID> { key });
    EXPECT_TRUE (signals.updateRequired.empty());

    auto& slot = session.getSlot (0);
    EXPECT_EQ (slot.uid, key);
    EXPECT_TRUE (slot.connected.get());
    EXPECT_EQ (slot.name.get(), "Studio A");
    EXPECT_EQ (slot.serialNumber, "ZPH-0042");
    EXPECT_EQ (slot.video.firmwareVersionText.get(), "2.4.1");
    EXPECT_EQ (slot.video.ipAddress.get(), "127.0.0.2");
    EXPECT_EQ ((int) slot.video.transportType.get(), (int) QuenlorDevices::ethernet);
    EXPECT_EQ ((int) slot.video.boardModel.get(), 2);

    auto* device = dynamic_cast<Quenlor*> (slot.device.get());
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->deviceId.get(), key.id);
    EXPECT_EQ (&session.getVideoConsoles().findQuenlorInfo (key), &slot.video.getQuenlorInfo());

    // The object works on the slot's model itself: one copy, written from either side.
    EXPECT_EQ (&device->model, &slot.video.getQuenlorInfo());
    device->model.transitionTime.set (640);
    EXPECT_EQ (slot.video.getQuenlorInfo().transitionTime.get(), 640);
    slot.video.getQuenlorInfo().showName.set ("Morning");
    EXPECT_EQ (device->model.showName.get(), "Morning");

    // The facets and the link are the object's.
    EXPECT_EQ (&session.getVideoConsoles().getDevice<QuenlorMetersClient> (key), static_cast<QuenlorMetersClient*> (device));
    EXPECT_EQ (&session.getVideoConsoles().getDevice<QuenlorLayouts> (key), static_cast<QuenlorLayouts*> (device));
    EXPECT_EQ (&session.getVideoConsoles().getDevice<QuenlorSFTPClient> (key), static_cast<QuenlorSFTPClient*> (device));
    EXPECT_EQ (&session.getVideoConsoles().getOscConnection (key), &device->oscConnection);

    // A second console takes the next slot.
    v.discovery().applyReplies ({ { "127.0.0.2", Peer::replyXml ("Studio A", "ZPH-0042", "2.4.1", {}, 2), 0 },
                                  { "127.0.0.3", Peer::replyXml ("Studio B", "ZPH-0043", "2.4.1"), 0 } });
    EXPECT_EQ (session.getSlot (1).uid, videoKey ("127.0.0.3"));
    EXPECT_EQ (session.getSlot (1).name.get(), "Studio B");
}

TEST (SessionVideoConsole, TheVersionGateAdmitsRefusesOrListsAsTooNew)
{
    struct Row
    {
        const char* what;
        const char* version;
        int boardModel;
        bool simulator;
        const char *lowest, *highest, *lowestOther, *highestOther;
        enum Outcome
        {
            slot,
            updateRequired,
            tooNew
        } outcome;
    };

    const Row rows[] = {
        { "no limits stored", "0.0.1", 0, false, "", "", "", "", Row::slot },
        { "between the limits", "2.0.0", 0, false, "1.5.0", "3.0.0", "", "", Row::slot },
        { "equal to the highest", "3.0.0", 0, false, "1.5.0", "3.0.0", "", "", Row::slot },
        { "equal to the lowest", "1.5.0", 0, false, "1.5.0", "3.0.0", "", "", Row::slot },
        { "below the lowest", "1.4.9", 0, false, "1.5.0", "3.0.0", "", "", Row::updateRequired },
        { "above the highest", "3.0.1", 0, false, "1.5.0", "3.0.0", "", "", Row::tooNew },
        { "a simulator below the lowest", "0.1.0", 0, true, "1.5.0", "3.0.0", "", "", Row::slot },
        { "a simulator above the highest", "9.0.0", 0, true, "1.5.0", "3.0.0", "", "", Row::slot },
        { "unreadable, a highest stored", "beta", 0, false, "1.5.0", "3.0.0", "", "", Row::tooNew },
        { "unreadable, no highest stored", "beta", 0, false, "1.5.0", "", "", "", Row::slot },
        { "another board: its own lowest", "1.9.0", 1, false, "1.0.0", "", "2.0.0", "", Row::updateRequired },
        { "another board: its own highest", "2.5.0", 3, false, "", "9.0.0", "", "2.0.0", Row::tooNew },
        { "board 0 ignores the other limits", "2.5.0", 0, false, "", "", "3.0.0", "2.0.0", Row::slot },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ReferenceVersions limits (row.lowest, row.highest, row.lowestOther, row.highestOther);
        VideoSession v;
        auto& session = *v.s.session;
        VideoConsoleSignals signals (session);
        const auto key = videoKey ("127.0.0.5");

        v.answer ("127.0.0.5", Peer::replyXml ("Console", "S1", row.version, {}, row.boardModel, row.simulator));

        EXPECT_EQ (session.getSlot (0).uid == key, row.outcome == Row::slot);
        EXPECT_EQ (session.getSlot (0).device != nullptr, row.outcome == Row::slot);
        EXPECT_EQ (signals.updateRequired, row.outcome == Row::updateRequired ? std::vector<DeviceUID> { key } : std::vector<DeviceUID> {});
        EXPECT_EQ (signals.listChanged, row.outcome == Row::updateRequired ? std::vector<DeviceUID> {} : std::vector<DeviceUID> { key });
    }
}

TEST (SessionVideoConsole, ARenameReachesTheSlotAndALostConsoleFreesItsSlotUnboundAndDeleted)
{
    VideoSession v;
    auto& session = *v.s.session;
    const auto key = videoKey ("127.0.0.2");
    v.answer ("127.0.0.2", Peer::replyXml ("Before", "S1", "2.0.0"));

    auto& slot = session.getSlot (0);
    auto& mirror = slot.video.getQuenlorInfo();
    v.answer ("127.0.0.2", Peer::replyXml ("After", "S1", "2.0.0"));
    EXPECT_EQ (slot.name.get(), "After");

    // A page's own watcher on the link flag ends with the console.
    [[maybe_unused]] auto pageLink = slot.video.oscLinkUp.changed.connect ([] (bool) {});
    const auto mirrorTransitionSlots = mirror.transitionTime.changed.slot_count();
    ASSERT_GT (mirrorTransitionSlots, 0u);

    mirror.transitionTime.set (900);
    VideoConsoleSignals signals (session);
    v.discovery().applyLiveHosts ({});   // the console missed its liveness checks

    EXPECT_EQ (signals.listChanged, std::vector<DeviceUID> { key });
    EXPECT_TRUE (slot.isFree());
    EXPECT_FALSE (slot.connected.get());
    EXPECT_EQ (slot.device, nullptr);
    EXPECT_EQ (mirror.transitionTime.get(), std::make_unique<QuenlorInfo>()->transitionTime.get())
        << "no page shows the console that left: the model is back to a new model's values";
    EXPECT_EQ (mirror.transitionTime.changed.slot_count(), 0u) << "no link is left on the mirror";
    EXPECT_EQ (slot.name.changed.slot_count(), 0u);
    EXPECT_EQ (slot.video.oscLinkUp.changed.slot_count(), 0u) << "the link flag is emptied, pages included";
    EXPECT_EQ (slot.video.connectRequested.slot_count(), 0u);
    EXPECT_EQ (slot.video.disconnectRequested.slot_count(), 0u);
    EXPECT_EQ (slot.serialNumber, "S1") << "the slot's other fields stay until it is used again";

    // The lookups fall back to their defaults.
    EXPECT_NE (&session.getVideoConsoles().findQuenlorInfo (key), &mirror);
    EXPECT_EQ (session.getVideoConsoles().getDevice<QuenlorMetersClient> (key).meterMix.get(), QuenlorInfo::MixType::noMix);
}

TEST (SessionVideoConsole, ASceneNameIsHeldOnceAndAConsoleThatLeavesOrComesLeavesNothingOfTheLastOne)
{
    VideoSession v;
    auto& session = *v.s.session;
    v.answer ("127.0.0.2", Peer::replyXml ("First", "S1", "2.0.0"));

    auto& slot = session.getSlot (0);
    auto* device = v.consoleIn (0);
    ASSERT_NE (device, nullptr);
    const auto fresh = std::make_unique<QuenlorInfo>();

    // The name the console's object writes is the very property the page reads.
    const auto& pageModel = session.getVideoConsoles().findQuenlorInfo (videoKey ("127.0.0.2"));
    EXPECT_EQ (&pageModel.scenes[2].name, &device->model.scenes[2].name);
    device->model.scenes[2].name.set ("Interview");
    device->model.buttons[4].colour.set (6);
    device->model.showList.set ("A(d1)");
    slot.video.getQuenlorInfo().selectedItem.set (2);
    EXPECT_EQ (pageModel.scenes[2].name.get(), "Interview");

    // A page still bound to the slot's model when the console leaves.
    auto& model = slot.video.getQuenlorInfo();
    int pageCommands = 0;
    std::vector<juce::String> namesHeard;
    [[maybe_unused]] auto pageSlot = model.clearScene.connect ([&] (int) { ++pageCommands; });
    [[maybe_unused]] auto pageName = model.scenes[2].name.changed.connect ([&] (const juce::String& n) { namesHeard.push_back (n); });
    v.discovery().applyLiveHosts ({});
    ASSERT_TRUE (slot.isFree());
    EXPECT_EQ (model.scenes[2].name.get(), fresh->scenes[2].name.get()) << "no page shows the console that left";
    EXPECT_EQ (namesHeard, std::vector<juce::String> { fresh->scenes[2].name.get() }) << "the page heard the name go, once";
    EXPECT_EQ (model.showList.get(), fresh->showList.get()) << "the console's own values go too";
    EXPECT_EQ (model.buttons[4].colour.get(), 0) << "the lights go out";
    EXPECT_EQ (model.selectedItem.get(), 2) << "the application's own selection stays";
    model.clearScene (1);
    EXPECT_EQ (pageCommands, 0) << "the pages' command slots went with the console";

    // What the free slot's model took meanwhile is gone when the next console fills it.
    model.scenes[2].name.set ("Left over");
    v.answer ("127.0.0.3", Peer::replyXml ("Second", "S2", "2.0.0"));
    ASSERT_EQ (slot.uid, videoKey ("127.0.0.3"));
    EXPECT_EQ (&slot.video.getQuenlorInfo(), &model) << "the slot keeps its one model";
    EXPECT_EQ (model.scenes[2].name.get(), fresh->scenes[2].name.get());
    EXPECT_EQ (model.selectedItem.get(), 2) << "the application's own selection stays";
    ASSERT_NE (dynamic_cast<Quenlor*> (slot.device.get()), nullptr);
    EXPECT_EQ (&dynamic_cast<Quenlor*> (slot.device.get())->model, &model);
}

TEST (SessionVideoConsole, TheConsolesNameAndLinkFlagAreTheSlotsOwnWhilePlaced)
{
    VideoSession v;
    v.answer ("127.0.0.2", Peer::replyXml ("First", "S1", "2.0.0"));
    auto* device = v.consoleIn (0);
    ASSERT_NE (device, nullptr);
    auto& slot = v.s.session->getSlot (0);
    auto& name = device->model.deviceSettings.deviceName;

    // While placed the object's name and flag are other names for the slot's: one value each.
    EXPECT_TRUE (name.isReferring());
    EXPECT_TRUE (device->isConnected.isReferring());
    EXPECT_EQ (name.get(), "First");
    EXPECT_EQ (slot.name.get(), "First");

    std::vector<juce::String> heardByModel, heardBySlot;
    [[maybe_unused]] auto modelWatch = name.changed.connect ([&] (const juce::String& n) { heardByModel.push_back (n); });
    [[maybe_unused]] auto slotWatch = slot.name.changed.connect ([&] (const juce::String& n) { heardBySlot.push_back (n); });
    slot.name.set ("Renamed");
    name.set ("From the console");
    EXPECT_EQ (slot.name.get(), "From the console");
    EXPECT_EQ (heardByModel, (std::vector<juce::String> { "Renamed", "From the console" })) << "each change heard once by each name";
    EXPECT_EQ (heardBySlot, heardByModel);

    // Leaving, the slot keeps the name it held last.
    v.discovery().applyLiveHosts ({});
    ASSERT_TRUE (slot.isFree());
    EXPECT_EQ (slot.name.get(), "From the console");
}

TEST (SessionVideoConsole, ARequestMadeOnTheSlotsModelReachesItsConsoleOnceAndAFreedSlotSendsNothing)
{
    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());
    VideoSession v;
    const auto address = console.getAddress();
    v.answer (address, Peer::replyXml ("Desk", "S1", "2.0.0"));
    auto* slot = v.s.session->findHeldSessionInfo (videoKey (address));
    ASSERT_NE (slot, nullptr);
    slot->video.connectRequested();
    ASSERT_TRUE (console.acceptClient());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([slot] { return slot->video.oscLinkUp.get(); }, std::chrono::seconds (30)));

    const juce::StringArray requests { "/device/refresh", "/show", "/pipLayouts" };
    const auto countOf = [&console] (const juce::String& wanted) {
        int n = 0;

        for (const auto& r : console.received())
            n += r.address == wanted ? 1 : 0;

        return n;
    };
    const auto counts = [&] {
        std::vector<int> out;

        for (const auto& r : requests)
            out.push_back (countOf (r));

        return out;
    };

    // The handshake made each request once, on the same model.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return counts() == std::vector<int> { 1, 1, 1 }; }, std::chrono::seconds (30)));

    // A page's requests on the slot's model reach the console, each once.
    auto& model = slot->video.getQuenlorInfo();
    model.deviceSettings.refresh();
    model.requestShow();
    model.requestPipLayouts();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return counts() == std::vector<int> { 2, 2, 2 }; }, std::chrono::seconds (30)));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_EQ (counts(), (std::vector<int> { 2, 2, 2 }));

    // Once the console has left, the slot's model has no one to send them: nothing is sent
    // and no handler of the gone console is left on it.
    const auto received = console.received().size();
    v.discovery().applyLiveHosts ({});
    ASSERT_TRUE (slot->isFree());
    EXPECT_EQ (model.deviceSettings.refresh.slot_count() + model.requestShow.slot_count() + model.requestPipLayouts.slot_count(), 0u);
    model.deviceSettings.refresh();
    model.requestShow();
    model.requestPipLayouts();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_EQ (console.received().size(), received);

    // Nor does a slot that never held a console.
    auto& never = v.s.session->getSlot (Session::slotCount - 1).video.getQuenlorInfo();
    EXPECT_EQ (never.requestShow.slot_count(), 0u);
    never.requestShow();
}

TEST (SessionVideoConsole, TheConsolesOwnNameIsNeverSentBackAndARenameIsSentOnce)
{
    peers::SimulatedVideoConsole console;
    ASSERT_TRUE (console.start());
    VideoSession v;
    const auto address = console.getAddress();
    const auto key = videoKey (address);
    v.answer (address, Peer::replyXml ("Before", "S1", "2.0.0"));
    auto* slot = v.s.session->findHeldSessionInfo (key);
    ASSERT_NE (slot, nullptr);
    slot->video.connectRequested();
    ASSERT_TRUE (console.acceptClient());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([slot] { return slot->video.oscLinkUp.get(); }, std::chrono::seconds (30)));

    const auto namesSent = [&console] {
        juce::StringArray out;

        for (const auto& r : console.received())
            if (r.address == "/device/name")
                out.add (peers::SimulatedVideoConsole::describe (r.message));

        return out;
    };

    // The console's name changes in its discovery answer, then over the link: the slot and
    // the mirror follow, and the console hears nothing of it.
    v.answer (address, Peer::replyXml ("After", "S1", "2.0.0"));
    EXPECT_EQ (slot->name.get(), "After");
    ASSERT_TRUE (console.report ("/device/name", { juce::String ("Linked") }));
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([slot] { return slot->name.get() == "Linked"; }, std::chrono::seconds (30)));
    EXPECT_EQ (slot->video.getQuenlorInfo().deviceSettings.deviceName.get(), "Linked");
    v.answer (address, Peer::replyXml ("Linked", "S1", "2.0.0"));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_TRUE (namesSent().isEmpty()) << namesSent().joinIntoString (", ");

    // The user's rename reaches the console once.
    slot->name.set ("Mine");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! namesSent().isEmpty(); }, std::chrono::seconds (30)));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (300));
    EXPECT_EQ (namesSent().joinIntoString (", "), "/device/name s:Mine");
}

TEST (SessionVideoConsole, AConsoleNeverAdmittedStillAnnouncesItsLoss)
{
    ReferenceVersions limits ("", "1.0.0");
    VideoSession v;
    auto& session = *v.s.session;
    const auto key = videoKey ("127.0.0.7");
    v.answer ("127.0.0.7", Peer::replyXml ("Too new", "S7", "5.0.0"));
    ASSERT_TRUE (session.getSlot (0).isFree());

    VideoConsoleSignals signals (session);
    v.discovery().applyLiveHosts ({});
    EXPECT_EQ (signals.listChanged, std::vector<DeviceUID> { key });
}

TEST (SessionVideoConsole, LookupsOfAbsentKeysGiveDefaultsThatSendNothing)
{
    VideoSession v;
    auto& session = *v.s.session;
    const DeviceUID absent { 99, DeviceKind::videoConsole };

    auto& meters = session.getVideoConsoles().getDevice<QuenlorMetersClient> (absent);
    EXPECT_EQ (meters.meterMix.get(), QuenlorInfo::MixType::noMix);
    EXPECT_FALSE (meters.metersEnabled.get());

    EXPECT_TRUE (session.getVideoConsoles().getDevice<QuenlorLayouts> (absent).groups.empty());
    EXPECT_FALSE (session.getVideoConsoles().getDevice<QuenlorSFTPClient> (absent).connected.get());
    EXPECT_EQ (&session.getVideoConsoles().getDevice<QuenlorSFTPClient> (noDeviceUID), &session.getVideoConsoles().getDevice<QuenlorSFTPClient> (absent));

    auto& link = session.getVideoConsoles().getOscConnection (absent);
    EXPECT_FALSE (link.send (juce::OSCMessage ("/show/record", 1)));

    // A slot that holds another kind of device gives the defaults too.
    auto console = v.s.plug (0x30, "VT2-A");
    v.s.scan();
    const auto consoleKey = v.s.keyOf (console);
    ASSERT_EQ (session.getSlot (0).uid, consoleKey);
    EXPECT_EQ (&session.getVideoConsoles().getDevice<QuenlorLayouts> (consoleKey), &session.getVideoConsoles().getDevice<QuenlorLayouts> (absent));
    EXPECT_EQ (&session.getVideoConsoles().getOscConnection (consoleKey), &link);
}

TEST (SessionVideoConsole, AVideoConsoleKeepsItsKeyAsDeviceIdWhileTheComputerSleeps)
{
    VideoSession v;
    auto& session = *v.s.session;
    const auto key = videoKey ("127.0.0.2");
    v.answer ("127.0.0.2", Peer::replyXml ("Console", "S1", "2.0.0"));

    v.s.appSuspended.set (true);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return session.suspended.get(); }));
    EXPECT_EQ (session.getSlot (0).device->deviceId.get(), key.id);
    EXPECT_EQ (session.getSlot (0).inputDevices[0]->deviceId.get(), -1) << "its input devices stay untouched";

    v.s.appSuspended.set (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! session.suspended.get(); }));
    EXPECT_EQ (session.getSlot (0).device->deviceId.get(), key.id);
    EXPECT_EQ (session.getSlot (0).inputDevices[0]->deviceId.get(), -1);
}
