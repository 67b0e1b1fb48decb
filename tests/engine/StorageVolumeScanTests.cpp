#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/StorageVolumeWatch.h"
#include "model/ConsoleIds.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::runMessageLoopUntil;

namespace
{
    /** A console on the simulated bus and the drives of this computer, scanned by the session. */
    struct StorageVolumeScan : public ::testing::Test
    {
        StorageVolumeScan() : console (s.bus, options())
        {
            s.start();
            s.session->getStorageVolumeWatch().setStorageVolumes (drives.volumes);
            listChanges = s.session->deviceListChanged.connect ([this] (DeviceUID key) { announced.push_back (key); });
        }

        static peers::SimulatedConsole::Options options()
        {
            peers::SimulatedConsole::Options o;
            o.productId = 0x30;
            o.serialNumber = "CARD-1";
            return o;
        }

        BaseSessionInfo& consoleRecord() { return s.session->getSlot (0); }

        std::vector<int> storageSlots()
        {
            std::vector<int> slots;

            for (int i = 0; i < Session::slotCount; ++i)
                if (s.session->getSlot (i).uid.kind == DeviceKind::storageVolume)
                    slots.push_back (i);

            return slots;
        }

        testsupport::SessionOnSimulatedBus s;
        peers::SimulatedConsole console;
        peers::FakeDrives drives;
        std::vector<DeviceUID> announced;
        sigslot::scoped_connection listChanges;
    };
}

TEST_F (StorageVolumeScan, TheSelectedConsoleClaimsItsCardAndAnotherDriveGetsASlotOfItsOwn)
{
    const auto card = drives.mount ("b", 17, { "Velmaro" });
    const auto other = drives.mount ("c", 33, { "Velmaro" });
    drives.setIdentity (17, "CARD-1");
    drives.setIdentity (33, "SOMEONE-ELSE");

    // A console whose state has not arrived cannot tell which drive is its own: nothing is
    // offered meanwhile.
    testsupport::runMessageLoopFor (1200ms);
    EXPECT_TRUE (storageSlots().empty());

    consoleRecord().console.attached.set (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return consoleRecord().console.mountedVolumePath.get() == card + "/Velmaro"; }, 30000ms));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storageSlots().size() == 1; }, 30000ms));

    const auto slot = storageSlots()[0];
    const auto key = s.session->getSlot (slot).uid;
    EXPECT_EQ (key, DeviceUID (slot, DeviceKind::storageVolume));
    EXPECT_EQ (s.session->getSlot (slot).volumePath.get(), other);
    EXPECT_TRUE (s.session->getSlot (slot).connected.get());
    EXPECT_NE (std::find (announced.begin(), announced.end(), key), announced.end());

    // An unchanged list does nothing, however long it lasts.
    announced.clear();
    testsupport::runMessageLoopFor (1200ms);
    EXPECT_TRUE (announced.empty());

    // The other drive goes: its slot is announced with its old key, then freed.
    drives.table->text = {};
    drives.mount ("b", 17, { "Velmaro" });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return storageSlots().empty(); }, 30000ms));
    EXPECT_EQ (announced, std::vector<DeviceUID> { key });
    EXPECT_TRUE (s.session->getSlot (slot).isFree());
    EXPECT_FALSE (s.session->getSlot (slot).connected.get());
    EXPECT_EQ (s.session->getSlot (slot).volumePath.get(), "");
    EXPECT_EQ (consoleRecord().console.mountedVolumePath.get(), card + "/Velmaro");
}

TEST (DeviceVolumeScan, EveryRemovableVolumeWithoutAConsoleGetsASlotAndLosesItWhenItGoes)
{
    testsupport::SessionOnSimulatedBus s;
    peers::FakeDrives drives;
    s.start();
    s.session->getStorageVolumeWatch().setStorageVolumes (drives.volumes);

    auto storageRoots = [&] {
        juce::StringArray roots;

        for (int i = 0; i < Session::slotCount; ++i)
            if (s.session->getSlot (i).uid.kind == DeviceKind::storageVolume)
                roots.add (s.session->getSlot (i).volumePath.get());

        return roots;
    };

    // A transmitter's volume holds no console folder; an internal disk is never offered.
    const auto transmitter = drives.mount ("t", 17, {});
    drives.mount ("i", 1, { "Velmaro" }, "ext4");
    drives.source->fixedDisks.insert ({ 8, 1 });

    ASSERT_TRUE (runMessageLoopUntil ([&] { return storageRoots() == juce::StringArray { transmitter }; }, 30000ms));
    testsupport::runMessageLoopFor (700ms);
    EXPECT_EQ (storageRoots(), juce::StringArray { transmitter });

    drives.table->text = {};
    EXPECT_TRUE (runMessageLoopUntil ([&] { return storageRoots().isEmpty(); }, 30000ms));
}
