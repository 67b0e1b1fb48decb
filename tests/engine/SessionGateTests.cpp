#include "devices/SyncTreeDevice.h"
#include "devices/endpoints/CommsInputDevice.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
    using testsupport::SessionOnSimulatedBus;

    /** The console rows at 1.2.3 while a test runs; the table is process-wide, so it is
        emptied again afterwards (the bus's model lists are then set up afresh). */
    struct ConsoleRows
    {
        explicit ConsoleRows (FirmwareVersion required = { 1, 2, 3 }, std::vector<FirmwareVersionEntry> extra = {})
        {
            auto rows = makeStartupFirmwareVersionRows (required, required, required);
            rows.insert (rows.end(), extra.begin(), extra.end());
            resetFirmwareVersionTable (rows);
        }

        ~ConsoleRows()
        {
            resetFirmwareVersionTable ({});
            setHidVendorIds (HidVendorIds {});
        }
    };

    /** Every emission of the session's key signals, in order. */
    struct Signals
    {
        explicit Signals (Session& session)
        {
            connections.emplace_back (session.deviceListChanged.connect ([this] (DeviceUID k) { listChanged.push_back (k); }));
            connections.emplace_back (session.updateRequired.connect ([this] (DeviceUID k) { required.push_back (k); }));
            connections.emplace_back (session.updateAvailable.connect ([this] (DeviceUID k) { available.push_back (k); }));
            connections.emplace_back (session.multipleConsolesConnected.connect ([this] { ++multipleConsoles; }));
        }

        std::vector<DeviceUID> listChanged, required, available;
        int multipleConsoles = 0;
        std::vector<sigslot::scoped_connection> connections;
    };

    const SyncTreeDevice* consoleModel (Session& session, int slot)
    {
        return dynamic_cast<const SyncTreeDevice*> (session.getSlot (slot).device.get());
    }
}

TEST (FirmwareGate, WhichDevicesMustBeUpdatedFirst)
{
    SessionOnSimulatedBus s;
    // A microphone row shows the update-mode rule: 0x4C's update-mode id is 0x4D.
    ConsoleRows rows ({ 1, 2, 3 }, { { 0x4C, { 1, 0, 0 } }, { 0x69, { 2, 0, 0 } } });
    setHidVendorIds (HidVendorIds {});   // every known product enumerates, as before the cut

    struct Case
    {
        std::uint16_t productId;
        FirmwareVersion firmware;
        bool updatable;
        const char* why;
    };

    const Case cases[] = {
        { 0x30, { 1, 2, 3 }, false, "a console at its row's version" },
        { 0x30, { 1, 2, 2 }, true, "one patch level below" },
        { 0x55, { 1, 3, 0 }, false, "above" },
        { 0x4D, { 9, 9, 9 }, true, "showing an admitted model's update-mode id" },
        { 0x1F, { 9, 9, 9 }, true, "an old wireless product, always" },
        { 0x1E, { 9, 9, 9 }, true, "the other one" },
        { 0x69, { 0, 2, 9 }, false, "a Dravik below 0.3.0, whatever its row says" },
        { 0x69, { 0, 3, 0 }, true, "from 0.3.0 its row applies" },
        { 0x23, { 0, 0, 1 }, false, "a product without a row" },
    };

    int n = 0;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        auto device = s.plug (c.productId, "G" + juce::String (n++), c.firmware);
        s.scan();
        EXPECT_EQ (isHidDeviceUpdatable (s.idOf (device), s.devices), c.updatable);
    }

    EXPECT_FALSE (isHidDeviceUpdatable (12345, s.devices));   // no record
}

TEST (FirmwareGate, TheStartUpTableAdmitsOnlyTheConsoleFamilies)
{
    ConsoleRows rows ({ 2, 0, 1 });
    const auto table = getFirmwareVersionTable();

    ASSERT_EQ (table.size(), 10u);
    EXPECT_EQ (table.front().productId, 0x30);
    EXPECT_EQ (table.back().productId, 0x55);
    EXPECT_EQ (table.back().requiredVersion, (FirmwareVersion { 2, 0, 1 }));
    EXPECT_TRUE (table.front().label.isEmpty());
    EXPECT_TRUE (table.front().spareVersion.isZero());

    std::vector<std::uint16_t> admitted;

    for (auto& m : getAdmittedModels())
        admitted.push_back (m.productId);

    EXPECT_EQ (admitted, (std::vector<std::uint16_t> { 0x30, 0x37, 0x72, 0x78, 0x4F, 0x50, 0x73, 0x79, 0x38, 0x55 }));
}

TEST (FirmwareGate, AConsoleBelowItsRowIsOfferedAnUpdateAndGetsNoSlot)
{
    SessionOnSimulatedBus s;
    ConsoleRows rows;
    auto current = s.plug (0x30, "VT2-A", { 1, 2, 3 });
    s.start();
    Signals seen (*s.session);

    EXPECT_EQ (s.session->getSlot (0).uid, s.keyOf (current));
    EXPECT_NE (consoleModel (*s.session, 0), nullptr);

    auto old = s.plug (0x4F, "VT2-B", { 1, 2, 2 });
    s.scan();
    EXPECT_EQ (seen.required, (std::vector<DeviceUID> { s.keyOf (old) }));
    EXPECT_TRUE (seen.listChanged.empty());
    EXPECT_TRUE (s.session->getSlot (1).isFree());
    EXPECT_EQ (seen.multipleConsoles, 0);
}

TEST (FirmwareGate, NewerPublishedFirmwareIsOfferedOnceAndTheConsoleIsTakenUpAllTheSame)
{
    SessionOnSimulatedBus s;
    ConsoleRows rows;
    s.firmwareData = std::make_unique<FirmwareDataOTA> (true, "", "{\"master-version\":{\"os-version\":\"9.0.0\"}}", "",
                                                        false, false);
    s.start();
    Signals seen (*s.session);

    auto console = s.plug (0x30, "VT2-A", { 1, 2, 3 });
    s.scan();
    EXPECT_EQ (seen.available, (std::vector<DeviceUID> { s.keyOf (console) }));
    EXPECT_EQ (seen.listChanged, (std::vector<DeviceUID> { s.keyOf (console) }));
    EXPECT_TRUE (seen.required.empty());
    EXPECT_EQ (s.session->getSlot (0).uid, s.keyOf (console));

    // A product the data layer publishes nothing newer for is not flagged.
    auto compact = s.plug (0x4F, "VT2-B", { 1, 2, 3 });
    s.scan();
    EXPECT_EQ (seen.available.size(), 1u);
    EXPECT_EQ (s.session->getSlot (1).uid, s.keyOf (compact));
}

TEST (FirmwareGate, ASecondConsoleFillsASlotAndSaysSo)
{
    SessionOnSimulatedBus s;
    s.start();
    Signals seen (*s.session);

    auto main = s.plug (0x30, "VT2-A");
    s.scan();
    EXPECT_EQ (seen.multipleConsoles, 0);

    // A device that is not a console does not count.
    s.plug (0x23, "YD-1");
    s.scan();
    EXPECT_EQ (seen.multipleConsoles, 0);

    auto streamer = s.plug (0x38, "PK-1");
    s.scan();
    EXPECT_EQ (seen.multipleConsoles, 1);
    EXPECT_EQ (seen.listChanged.back(), s.keyOf (streamer));
    EXPECT_EQ (s.session->getConnectedDeviceCount(), 3);
    EXPECT_NE (consoleModel (*s.session, 2), nullptr);

    // Models: consoles get theirs with the device id, and so does the interface.
    EXPECT_EQ (consoleModel (*s.session, 0)->deviceId.get(), s.idOf (main));
    EXPECT_FALSE (consoleModel (*s.session, 0)->attached.get());
    ASSERT_NE (s.session->getSlot (1).device, nullptr);
    EXPECT_EQ (s.session->getSlot (1).device->deviceId.get(), hashDeviceIdentity (getHidVendorIds().maker, 0x23, "YD-1"));
    EXPECT_TRUE (s.session->getSlot (1).connected.get());
}

TEST (FirmwareGate, UnpluggingFreesTheSlotAndRerunsArrivalWhileAConsoleIsThere)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    auto mic = s.plug (0x23, "YD-1");
    s.start();
    Signals seen (*s.session);

    // A device that arrived unseen (intake paused) is found by the re-run.
    s.session->deviceIntakePaused.value = true;
    auto late = s.plug (0x4F, "VT2-B");
    s.scan();
    s.session->deviceIntakePaused.value = false;
    EXPECT_TRUE (seen.listChanged.empty());

    s.unplug (mic);
    s.scan();
    testsupport::drainMessageLoop();
    auto announced = seen.listChanged;
    std::sort (announced.begin(), announced.end());
    auto expected = std::vector<DeviceUID> { s.keyOf (mic), s.keyOf (late) };
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (announced, expected);

    auto keys = std::vector<DeviceUID> { s.keyOf (console), s.keyOf (late) };
    std::sort (keys.begin(), keys.end());
    EXPECT_EQ (s.session->getConnectedDeviceUIDs(), keys);
}

TEST (FirmwareGate, ArrivalsWaitWhileIntakeIsPausedAndAreTakenUpWhenItResumes)
{
    SessionOnSimulatedBus s;
    s.start();
    Signals seen (*s.session);

    s.session->deviceIntakePaused.set (true);
    auto console = s.plug (0x30, "VT2-A");
    s.scan();
    EXPECT_TRUE (seen.listChanged.empty());
    EXPECT_TRUE (s.session->getSlot (0).isFree());

    s.session->deviceIntakePaused.set (false);
    EXPECT_EQ (seen.listChanged, (std::vector<DeviceUID> { s.keyOf (console) }));
    EXPECT_EQ (s.session->getSlot (0).uid, s.keyOf (console));
}

TEST (FirmwareGate, ExcludedIdsGetNoSlotAndExcludingReleasesOne)
{
    SessionOnSimulatedBus s;
    auto a = s.plug (0x23, "YD-1");
    auto b = s.plug (0x23, "YD-2");
    s.start();
    EXPECT_EQ (s.session->getConnectedDeviceCount(), 2);

    s.session->excludedDeviceIds.set ({ s.idOf (a) });
    EXPECT_EQ (s.session->getConnectedDeviceCount(), 1);
    EXPECT_EQ (s.session->getConnectedDeviceUIDs(), (std::vector<DeviceUID> { s.keyOf (b) }));

    // Offering it again does not bring it back.
    s.session->addPresentHidDevices();
    EXPECT_EQ (s.session->getConnectedDeviceCount(), 1);
}

TEST (FirmwareGate, WhileSuspendedABuiltModelHasNoIdAndResumeGivesItBack)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x38, "PK-1");
    s.appSuspended.set (true);
    s.start();

    ASSERT_NE (consoleModel (*s.session, 0), nullptr);
    EXPECT_EQ (consoleModel (*s.session, 0)->deviceId.get(), -1);

    s.appSuspended.set (false);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleModel (*s.session, 0)->deviceId.get() != -1; }));
    EXPECT_EQ (consoleModel (*s.session, 0)->deviceId.get(), s.idOf (console));
}

TEST (FirmwareGate, DetachTakesTheSlotOutOfServiceAndReattachAnnouncesItOnce)
{
    SessionOnSimulatedBus s;
    auto console = s.plug (0x30, "VT2-A");
    s.start();
    Signals seen (*s.session);
    const auto id = s.idOf (console);
    auto& slot = s.session->getSlot (0);

    s.session->detachDevice (id);
    EXPECT_EQ (slot.inputDevices[0]->deviceId.get(), -1);
    EXPECT_EQ (slot.device->deviceId.get(), -1);
    EXPECT_EQ (slot.uid, s.keyOf (console));

    s.session->reattachDevice (id);
    EXPECT_EQ (slot.inputDevices[0]->deviceId.get(), id);
    EXPECT_EQ (slot.device->deviceId.get(), id);
    EXPECT_EQ (seen.listChanged, (std::vector<DeviceUID> { s.keyOf (console) }));
}

namespace
{
    /** The session as a transmitter's switch to mass storage leaves it: the device is out of
        service (its HID disappearance is expected) while its slot waits for the drive. */
    struct SessionWithSwitches : public Session
    {
        using Session::Session;
        void takeOutOfService (int deviceId) { updatingDeviceIds.push_back (deviceId); }
    };
}

TEST (FirmwareGate, ATransmitterBackWhileItsSwitchIsStillWantedIsAskedForMassStorageAgain)
{
    struct Case
    {
        const char* why;
        std::uint16_t productId;
        MassStorageState state;
        const char* driveRoot;
        bool inChargeCase;
        bool outOfService;
        bool asked;
    };

    const Case cases[] = {
        { "switch wanted, no drive yet", 0x69, massStorageSwitching, "", false, true, true },
        { "no switch asked for", 0x69, massStorageIdle, "", false, true, false },
        { "the switch failed", 0x69, massStorageFailed, "", false, true, false },
        { "its drive is already found", 0x69, massStorageSwitching, "/media/user/TX", false, true, false },
        { "in its charge case", 0x69, massStorageSwitching, "", true, true, false },
        { "not out of service: a plain removal and arrival", 0x69, massStorageSwitching, "", false, false, false },
        { "a console is no transmitter", 0x30, massStorageSwitching, "", false, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        SessionOnSimulatedBus s;

        peers::SimulatedHidDeviceSpec spec;
        spec.productId = c.productId;
        spec.serialNumber = "TX-1";
        spec.outputReports = { { 1, 8 }, { 3, 255 } };
        auto device = s.bus->plug (spec);
        s.start();
        s.session.reset();
        auto switching = std::make_unique<SessionWithSwitches> (s.devices, *s.updater, s.appSuspended, s.soundCards.access());
        auto* session = switching.get();
        s.session = std::move (switching);

        const auto id = s.idOf (device);
        auto& slot = session->getSlot (0);
        ASSERT_EQ (slot.uid, s.keyOf (device));

        slot.wireless.massStorageState.set (c.state);
        slot.wireless.statusText.set (c.driveRoot);
        slot.wireless.inChargeCase.set (c.inChargeCase);

        if (c.outOfService)
            session->takeOutOfService (id);

        Signals seen (*session);

        // It leaves HID and comes back, as a transmitter does while it switches.
        s.unplug (device);
        s.scan();
        auto back = s.bus->plug (spec);
        s.scan();

        // A console's model talks on report 3; the command is report 1. It goes out from the
        // session's request thread: wait for it where it is wanted, and a while where not.
        std::vector<std::vector<std::uint8_t>> commands;
        const auto readCommands = [&] {
            commands.clear();

            for (auto& report : back->getWrittenReports())
                if (report.reportId == 1)
                    commands.push_back (report.payload);

            return ! commands.empty();
        };

        if (c.asked)
            ASSERT_TRUE (testsupport::runMessageLoopUntil (readCommands));
        else
            testsupport::runMessageLoopFor (std::chrono::milliseconds (300));

        readCommands();

        if (c.asked)
            EXPECT_EQ (commands, (std::vector<std::vector<std::uint8_t>> { { 0x51, 0, 0, 0, 0, 0, 0, 0 } }));
        else
            EXPECT_TRUE (commands.empty());

        // Out of service, the slot waits as it is.
        if (c.outOfService)
        {
            EXPECT_EQ (slot.uid, s.keyOf (device));
            EXPECT_TRUE (seen.listChanged.empty());
        }

        // The command's handle is given back; a model built for the device that came back (a
        // console's, or the transmitter's once its slot was filled again) keeps its own open.
        if (c.productId != 0x30 && c.outOfService)
        {
            EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return back->getOpenHandleCount() == 0; }));
        }
    }
}
