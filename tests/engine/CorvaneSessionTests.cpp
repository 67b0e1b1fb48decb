#include "devices/CommsTargeteable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/DeviceKinds.h"
#include "peers/FakeStorage.h"
#include "support/CorvaneSessionOnSimulatedBus.h"
#include "support/NeedsDisplay.h"
#include "engine/session/StorageVolumeWatch.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::runMessageLoopUntil;

namespace
{
    struct TransmitterStorage : public ::testing::Test, public testsupport::CorvaneSessionOnSimulatedBus
    {
        void hotPlug() { ASSERT_TRUE (rescan()); }
    };
}

TEST_F (TransmitterStorage, ATransmitterWithASettingsPageWaitsForItsRecordingsAndAnotherIsAskedAtArrival)
{
    startAndWaitForTheStartUpPass();
    // The LUMO II transmitter and the Quillet keep their settings reachable: the shell asks for
    // their storage when their recordings are opened. The Dravik transmitter is asked at arrival.
    auto& lumo = plug (45, "AA00");
    auto& quillet = plug (99, "AA02");
    auto& tx = plug (105, "AA01");
    hotPlug();

    EXPECT_EQ (stateOf (lumo), massStorageIdle);
    EXPECT_EQ (stateOf (quillet), massStorageIdle);
    EXPECT_EQ (stateOf (tx), massStorageSwitching);
    EXPECT_TRUE (session().pendingMountDevices.get().empty());
    testsupport::runMessageLoopFor (500ms);
    EXPECT_EQ (stateOf (lumo), massStorageIdle);
    EXPECT_EQ (stateOf (quillet), massStorageIdle);

    // A failed switch stays failed when the transmitter is announced again.
    record (tx).wireless.massStorageState.value = massStorageFailed;
    session().reattachDevice (keyOf (tx).id);
    EXPECT_EQ (stateOf (tx), massStorageFailed);
}

TEST_F (TransmitterStorage, ASarnTransmitterOutsideItsCaseWaitsForTheUserAndMountsOnConsent)
{
    startAndWaitForTheStartUpPass();
    auto& tx = plug (86, "BB02");
    hotPlug();

    EXPECT_EQ (session().pendingMountDevices.get(), std::vector<BaseSessionInfo::UID> { keyOf (tx) });
    EXPECT_EQ (stateOf (tx), massStorageIdle);

    session().mountPendingDevices();
    EXPECT_EQ (stateOf (tx), massStorageSwitching);
    // The list follows the next change of the device list.
    EXPECT_FALSE (session().pendingMountDevices.get().empty());
    session().deviceListChanged (keyOf (tx));
    EXPECT_TRUE (session().pendingMountDevices.get().empty());
}

TEST_F (TransmitterStorage, ASarnTransmitterInItsChargeCaseIsMountedAtArrivalAndNeverListed)
{
    startAndWaitForTheStartUpPass();
    std::vector<std::vector<BaseSessionInfo::UID>> lists;
    sigslot::scoped_connection c = session().pendingMountDevices.changed.connect ([&] (auto l) { lists.push_back (l); });

    auto& tx = plug (86, "CC03", true);
    hotPlug();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record (tx).wireless.inChargeCase.get(); }, 30000ms));

    EXPECT_EQ (stateOf (tx), massStorageSwitching);
    EXPECT_TRUE (session().pendingMountDevices.get().empty());
    // At most a moment before its flag was read; never once it is known.
    for (size_t i = 1; i < lists.size(); ++i)
        EXPECT_TRUE (lists[i].empty());
}

TEST_F (TransmitterStorage, DevicesPluggedBeforeStartUpAreHandledAsIfTheyHadJustArrived)
{
    auto& dravik = plug (105, "AA04");
    auto& sarn = plug (86, "BB05");
    s.start();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return stateOf (dravik) == massStorageSwitching; }, 30000ms));
    EXPECT_EQ (session().pendingMountDevices.get(), std::vector<BaseSessionInfo::UID> { keyOf (sarn) });
}

TEST_F (TransmitterStorage, ASessionDestroyedBeforeItsStartUpPassLeavesNothingBehind)
{
    plug (45, "AA06");
    s.start();
    s.session.reset();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (CorvaneSession::startUpPassDelayMs + 300));
    SUCCEED();
}

TEST_F (TransmitterStorage, AFormatTakesTheTransmitterOutOfServiceAndMountsItAfresh)
{
    startAndWaitForTheStartUpPass();
    auto& tx = plug (45, "AA07");
    hotPlug();
    const auto id = keyOf (tx).id;
    auto& wireless = record (tx).wireless;
    // Its recordings were opened: the storage is asked for.
    wireless.massStorageState.set (massStorageSwitching);
    wireless.statusText.set ("/media/TX");

    formatter.deviceId.set (id);
    formatter.started (WLumo2DiskFormatter::Checking);
    EXPECT_TRUE (session().isDeviceUpdating (id));
    EXPECT_TRUE (wireless.statusText.get().isEmpty());
    EXPECT_EQ (record (tx).device->deviceId.get(), -1);

    // Both signals fire at the end, though the state already was 1.
    int changing = 0, changed = 0;
    sigslot::scoped_connection a = wireless.massStorageState.changing.connect ([&] (MassStorageState) { ++changing; });
    sigslot::scoped_connection b = wireless.massStorageState.changed.connect ([&] (MassStorageState) { ++changed; });
    formatter.deviceId.set (-1);
    formatter.finished (WLumo2DiskFormatter::Done);

    EXPECT_EQ (changing, 1);
    EXPECT_EQ (changed, 1);
    EXPECT_EQ (wireless.massStorageState.get(), massStorageSwitching);
    EXPECT_FALSE (session().isDeviceUpdating (id));
    // Put back in service once it has answered whether it needs an update.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return record (tx).device->deviceId.get() == id; }, 30000ms));
}

TEST_F (TransmitterStorage, ATransmitterGoneWhenItsFormatEndsIsOnlyPutBack)
{
    startAndWaitForTheStartUpPass();
    auto& tx = plug (45, "AA08");
    hotPlug();
    const auto key = keyOf (tx);

    formatter.deviceId.set (key.id);
    formatter.started (WLumo2DiskFormatter::Checking);
    tx.unplug();
    s.scan();
    testsupport::runMessageLoopFor (100ms);
    // Its removal is ignored while it formats.
    EXPECT_NE (session().findHeldSessionInfo (key), nullptr);

    formatter.finished (WLumo2DiskFormatter::Failed);
    EXPECT_EQ (session().findHeldSessionInfo (key), nullptr);
    EXPECT_FALSE (session().isDeviceUpdating (key.id));
}

TEST_F (TransmitterStorage, ASwitchedTransmitterLeavesItsSlotAndItsVolumeTakesOneOfItsOwn)
{
    VELMARO_SKIP_WITHOUT_DISPLAY();

    peers::FakeRemovableDrives drives;
    RemovableVolumes::setSystem (drives.volumes);
    auto& tx = plug (86, "5A3C01");
    startAndWaitForTheStartUpPass();
    session().getStorageVolumeWatch().setStorageVolumes (drives.deviceVolumes);

    // The unit's storage: a vfat volume whose id is its serial number, with a recording on it.
    juce::File root;
    tx.setMassStorageSwitch (300, [&] {
        root = drives.mount ("tx", 17, "005A-3C01");
        root.getChildFile ("REC0001.WAV").replaceWithText ("test-made");
    });

    const auto key = keyOf (tx);
    ASSERT_EQ (session().pendingMountDevices.get(), std::vector<DeviceUID> { key });
    auto& wireless = record (tx).wireless;
    juce::StringArray statusTexts;
    sigslot::scoped_connection c = wireless.statusText.changed.connect ([&] (const juce::String& t) { statusTexts.add (t); });

    session().mountPendingDevices();
    EXPECT_EQ (wireless.massStorageState.get(), massStorageSwitching);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tx.countLetters ('Q') == 1; }, 30000ms));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return session().findHeldSessionInfo (key) == nullptr; }, 30000ms));

    ASSERT_FALSE (statusTexts.isEmpty());
    EXPECT_EQ (statusTexts[0], root.getFullPathName());

    auto volumeSlot = [&] {
        for (int i = 0; i < Session::slotCount; ++i)
            if (session().getSlot (i).uid.kind == DeviceKind::storageVolume && session().getSlot (i).volumePath.get() == root.getFullPathName())
                return true;

        return false;
    };

    EXPECT_TRUE (runMessageLoopUntil (volumeSlot, 30000ms));
    tx.setMassStorageSwitch (-1, {});
    RemovableVolumes::setSystem (nullptr);
}
