#include "devices/CommsTargeteable.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "engine/session/StorageVolumeWatch.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/SessionOnSimulatedBus.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testsupport::runMessageLoopUntil;

namespace
{
    /** A USB transmitter on the simulated bus, a session whose switch runs on a clock the test
        moves, and the computer's removable drives as the test mounts them. */
    struct MassStorageSwitch : public ::testing::Test
    {
        static constexpr std::uint16_t sarnProductId = 86;

        MassStorageSwitch()
        {
            resetFirmwareVersionTable ({ { 45, {}, {}, {}, false }, { 68, {}, {}, {}, false }, { sarnProductId, {}, {}, {}, false } });
            RemovableVolumes::setSystem (drives.volumes);
        }

        ~MassStorageSwitch() override
        {
            s.session.reset();
            tx.reset();
            RemovableVolumes::setSystem (nullptr);
            resetFirmwareVersionTable ({});
        }

        void start (std::uint16_t productId = sarnProductId, bool inChargeCase = false)
        {
            tx = std::make_unique<peers::SimulatedWireless> (s.bus, peers::SimulatedWireless::Options { productId, "5A3C01" });

            if (inChargeCase)
                tx->setChargeCase (true, 7);

            s.start();
            auto& watch = s.session->getStorageVolumeWatch();
            watch.clock = [this] { return now; };
            ASSERT_TRUE (record().connected.get());

            if (inChargeCase)
            {
                ASSERT_TRUE (runMessageLoopUntil ([&] { return record().wireless.inChargeCase.get(); }, 30000ms));
            }
        }

        BaseSessionInfo& record() { return s.session->getSlot (0); }
        StorageVolumeWatch& watch() { return s.session->getStorageVolumeWatch(); }
        int deviceId() const { return testsupport::SessionOnSimulatedBus::idOf (tx->getDevice()); }

        /** Putting a device back in service asks it first whether it needs an update. */
        bool isBackInService()
        {
            return runMessageLoopUntil ([&] { return record().device != nullptr && record().device->deviceId.get() == deviceId(); }, 5000ms);
        }

        /** Moves the clock on and runs the slot's check once. */
        void checkAt (juce::int64 t)
        {
            now = t;
            watch().checkSlot (0);
        }

        /** Asks for mass storage at t = 0 and sends the command at 3000 ms, as a page does. */
        void switchAndSendCommand()
        {
            now = 0;
            record().wireless.massStorageState.set (massStorageSwitching);
            checkAt (StorageVolumeWatch::commandDelayMs);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return tx->countLetters ('Q') == 1; }, 30000ms));
            ASSERT_TRUE (runMessageLoopUntil ([&] { return record().device->deviceId.get() == -1; }, 30000ms));
        }

        testsupport::SessionOnSimulatedBus s;
        peers::FakeRemovableDrives drives;
        std::unique_ptr<peers::SimulatedWireless> tx;
        juce::int64 now = 0;
    };
}

TEST_F (MassStorageSwitch, TheCommandGoesOutAfterThePauseAndTheVolumeIsFoundBySerial)
{
    start();
    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    EXPECT_TRUE (watch().isChecking (0));
    EXPECT_TRUE (record().wireless.storageSwitchPending);

    checkAt (2999);
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (tx->countLetters ('Q'), 0);

    checkAt (3000);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tx->countLetters ('Q') == 1; }, 30000ms));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record().device->deviceId.get() == -1; }, 30000ms));
    EXPECT_TRUE (s.session->isDeviceUpdating (deviceId()));

    // The transmitter's volume: the HID serial number read as hexadecimal.
    const auto root = drives.mount ("t", 17, "005A-3C01");

    // The waiting phase first sees the device at 3500 and looks 3000 ms later.
    checkAt (3500);
    checkAt (6499);
    EXPECT_TRUE (record().wireless.statusText.get().isEmpty());

    checkAt (6500);
    EXPECT_EQ (record().wireless.statusText.get(), root.getFullPathName());
    EXPECT_EQ (record().wireless.massStorageState.get(), massStorageSwitching);
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_FALSE (s.session->isDeviceUpdating (deviceId()));
    EXPECT_TRUE (isBackInService());
    EXPECT_EQ (tx->countLetters ('Q'), 1);
}

TEST_F (MassStorageSwitch, WithoutAVolumeTheSwitchFailsAtTheTimeLimitOfTheCommand)
{
    start();
    switchAndSendCommand();
    // Another volume, whose serial is not the transmitter's, changes nothing.
    drives.mount ("u", 33, "1234-5678");

    checkAt (3000 + 500);
    checkAt (3000 + StorageVolumeWatch::mountTimeLimitMs - 1);
    EXPECT_EQ (record().wireless.massStorageState.get(), massStorageSwitching);
    EXPECT_TRUE (watch().isChecking (0));

    checkAt (3000 + StorageVolumeWatch::mountTimeLimitMs);
    EXPECT_EQ (record().wireless.massStorageState.get(), massStorageFailed);
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_FALSE (s.session->isDeviceUpdating (deviceId()));
    EXPECT_TRUE (isBackInService());
}

TEST_F (MassStorageSwitch, AFailedCommandFailsAtOnceAndPutsTheTransmitterBack)
{
    start();
    tx->getDevice()->setWritesFail (true);
    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    checkAt (3000);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return record().wireless.massStorageState.get() == massStorageFailed; }, 30000ms));
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_FALSE (s.session->isDeviceUpdating (deviceId()));
    EXPECT_TRUE (isBackInService());
    EXPECT_FALSE (record().wireless.storageSwitchPending);
}

TEST_F (MassStorageSwitch, ATransmitterThatLeavesBeforeTheCommandStopsItsCheck)
{
    start();
    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    tx->unplug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record().isFree(); }, 30000ms));

    checkAt (3000);
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_EQ (tx->countLetters ('Q'), 0);
}

TEST_F (MassStorageSwitch, ATransmitterGoneFromTheBusAfterTheCommandLeavesItsSlot)
{
    start();
    const auto key = record().uid;
    switchAndSendCommand();

    // Its leaving is the switch, not a removal: the slot waits.
    tx->unplug();
    s.scan();
    testsupport::runMessageLoopFor (100ms);
    EXPECT_EQ (record().uid, key);

    checkAt (3000 + 500);
    checkAt (3000 + StorageVolumeWatch::goneMs - 1);
    EXPECT_EQ (record().uid, key);

    checkAt (3000 + StorageVolumeWatch::goneMs);
    EXPECT_TRUE (record().isFree());
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_FALSE (s.session->isDeviceUpdating (deviceId()));
}

TEST_F (MassStorageSwitch, InItsChargeCaseATransmitterGetsNoCommandButIsDetachedAndWaitedFor)
{
    start (sarnProductId, true);
    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    checkAt (3000);
    testsupport::runMessageLoopFor (100ms);

    EXPECT_EQ (tx->countLetters ('Q'), 0);
    EXPECT_EQ (record().device->deviceId.get(), -1);
    EXPECT_TRUE (watch().isChecking (0));

    const auto root = drives.mount ("t", 17, "005A3C01");
    checkAt (3500);
    checkAt (6500);
    EXPECT_EQ (record().wireless.statusText.get(), root.getFullPathName());
    EXPECT_TRUE (isBackInService());
}

TEST_F (MassStorageSwitch, ASwitchCalledOffEndsItsCheckAndNeverFails)
{
    start();
    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    record().wireless.massStorageState.set (massStorageIdle);
    EXPECT_FALSE (watch().isChecking (0));
    EXPECT_FALSE (record().wireless.storageSwitchPending);

    checkAt (3000 + StorageVolumeWatch::mountTimeLimitMs);
    EXPECT_EQ (record().wireless.massStorageState.get(), massStorageIdle);
    EXPECT_EQ (tx->countLetters ('Q'), 0);
}

TEST_F (MassStorageSwitch, OnlyUsbTransmittersThatSwitchFollowTheirState)
{
    // The PESKA transmitter shows its storage without a switch.
    start (68);
    record().wireless.massStorageState.set (massStorageSwitching);
    EXPECT_FALSE (watch().isChecking (0));

    // Ids of no slot (the transmitter sweep's, the volume scan's) never reach a slot.
    watch().checkSlot (Session::slotCount);
    watch().checkSlot (Session::slotCount + 1);
    watch().handleTransmitterEvent (massStorageSwitching, Session::slotCount);
    EXPECT_FALSE (watch().isChecking (0));
}

TEST_F (MassStorageSwitch, ASlotFilledAgainDeliversEachChangeOnce)
{
    start (45);
    tx->unplug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record().isFree(); }, 30000ms));
    tx->replug();
    s.scan();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record().connected.get(); }, 30000ms));
    ASSERT_TRUE (s.settle());

    now = 0;
    record().wireless.massStorageState.set (massStorageSwitching);
    checkAt (3000);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return tx->countLetters ('Q') >= 1; }, 30000ms));
    testsupport::runMessageLoopFor (200ms);
    EXPECT_EQ (tx->countLetters ('Q'), 1);
}
