#include "devices/SyncTreeDevice.h"
#include "model/ConsoleIds.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedConsole.h"
#include "support/MessageLoop.h"
#include "peers/TwoConsoles.h"
#include "transport/hid/HidDevices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ids = ConsoleIds;

namespace
{
    /** Two consoles and the drives of this computer. */
    struct ConsoleStorage : public peers::TwoConsolesTest
    {
        peers::FakeDrives drives;

        void SetUp() override
        {
            TwoConsolesTest::SetUp();
            a->model->setStorageVolumes (drives.volumes);
            b->model->setStorageVolumes (drives.volumes);
        }

        juce::StringArray poll()
        {
            juce::StringArray claimed;
            session.pollDrives (*drives.volumes, &claimed);
            return claimed;
        }

        juce::var consoleTransferMode (const peers::SimulatedConsole& console)
        {
            return console.getProperty ({ ids::SYSTEM }, -1, ids::transferModeType);
        }
    };
}

TEST_F (ConsoleStorage, TheSelectedConsoleClaimsOnlyTheDriveWithItsSerialNumber)
{
    const auto driveA = drives.mount ("b", 17, { "Velmaro" });
    const auto driveB = drives.mount ("c", 33, { "Velmaro" });
    drives.setIdentity (17, "VT2-A", 0x1234, 0x0030);
    drives.setIdentity (33, "VT2-B", 0x1234, 0x004F);

    // Nobody selected: nobody claims.
    EXPECT_TRUE (poll().isEmpty());
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");

    ASSERT_TRUE (selectAndWait (a));
    EXPECT_EQ (poll(), juce::StringArray (driveA + "/Velmaro"));

    EXPECT_EQ (a->model->transferMode.get(), transferModeStorageFolderFound);
    EXPECT_EQ (a->model->mountedVolumePath.get(), driveA + "/Velmaro");
    EXPECT_EQ (a->state->mountedVolumePath.get(), driveA + "/Velmaro");
    EXPECT_EQ (b->model->mountedVolumePath.get(), "");
    EXPECT_EQ (b->model->transferMode.get(), transferModeNone);

    // The console is told its folder was found.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) consoleTransferMode (consoleA) == 1; }));
    EXPECT_TRUE (drives.ejector->getEjected().empty());
}

TEST_F (ConsoleStorage, ASelectedConsoleWhoseStateHasNotArrivedClaimsNothingYet)
{
    drives.mount ("b", 17, { "Velmaro" });
    drives.setIdentity (17, "VT2-A");
    consoleA.setOutgoingFilter ([] (juce::MemoryBlock&) { return false; });

    session.select (a);
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return consoleA.getFullSyncRequestCount() > 0; }));

    EXPECT_TRUE (poll().isEmpty());
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");
    EXPECT_EQ (a->model->transferMode.get(), transferModeNone);
}

TEST_F (ConsoleStorage, TheStorageBridgeIsClaimedByTheSelectedConsole)
{
    const auto bridge = drives.mount ("b", 17, { "Velmaro" });
    drives.setIdentity (17, "BRIDGE-SERIAL", 0x05E3, 0x0764);

    ASSERT_TRUE (selectAndWait (b));
    EXPECT_EQ (poll(), juce::StringArray (bridge + "/Velmaro"));
    EXPECT_EQ (b->model->mountedVolumePath.get(), bridge + "/Velmaro");
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");
}

TEST_F (ConsoleStorage, ADriveWithBothFoldersBecomesPadStorageInOneStepAndStaysMounted)
{
    const auto drive = drives.mount ("b", 17, { "Velmaro", "pads" });
    drives.setIdentity (17, "VT2-A");
    ASSERT_TRUE (selectAndWait (a));

    std::vector<TransferModeType> modes;
    juce::StringArray paths;
    sigslot::scoped_connection modeWatch = a->model->transferMode.changed.connect ([&] (TransferModeType m) { modes.push_back (m); });
    sigslot::scoped_connection pathWatch = a->model->mountedVolumePath.changed.connect ([&] (const juce::String& p) { paths.add (p); });

    EXPECT_EQ (poll(), juce::StringArray (drive + "/Velmaro", drive + "/pads"));

    // Bound to the session, each change is told twice (once per direction); never a 1.
    EXPECT_EQ (std::count (modes.begin(), modes.end(), transferModeStorageFolderFound), 0);
    EXPECT_EQ (a->model->transferMode.get(), transferModePadFolderFound);
    EXPECT_EQ (a->model->mountedVolumePath.get(), drive + "/pads");
    EXPECT_FALSE (paths.contains (drive + "/Velmaro"));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));
    EXPECT_TRUE (drives.ejector->getEjected().empty()) << "the drive being claimed was ejected";

    // Polling again changes nothing.
    modes.clear();
    paths.clear();
    poll();
    EXPECT_TRUE (modes.empty());
    EXPECT_TRUE (paths.isEmpty());
}

TEST_F (ConsoleStorage, AFailedDriveQueryStopsTheMatchButKeepsWhatWasFound)
{
    const auto good = drives.mount ("b", 17, { "Velmaro" });
    drives.mount ("c", 33, { "pads" });
    drives.setIdentity (17, "VT2-A");
    ASSERT_TRUE (selectAndWait (a));

    juce::StringArray consoleFolders, padFolders, claimed;
    drives.volumes->findCandidates (consoleFolders, padFolders);

    EXPECT_FALSE (a->model->matchStorageVolumes (consoleFolders, padFolders, claimed));
    EXPECT_EQ (claimed, juce::StringArray (good + "/Velmaro"));
    EXPECT_EQ (a->model->transferMode.get(), transferModeStorageFolderFound);
    EXPECT_EQ (a->model->mountedVolumePath.get(), good + "/Velmaro");
}

TEST_F (ConsoleStorage, WithoutItsDeviceAConsoleMatchesNothingAndSucceeds)
{
    drives.mount ("b", 17, { "Velmaro" });
    drives.setIdentity (17, "VT2-A");
    session.select (a);
    a->model->deviceId.set (987654);

    juce::StringArray consoleFolders, padFolders, claimed;
    drives.volumes->findCandidates (consoleFolders, padFolders);

    EXPECT_TRUE (a->model->matchStorageVolumes (consoleFolders, padFolders, claimed));
    EXPECT_TRUE (claimed.isEmpty());
    EXPECT_EQ (drives.source->queries, 0);
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");
}

TEST_F (ConsoleStorage, LeavingTransferModeEjectsTheVolumeBeforeTheConsoleIsTold)
{
    const auto drive = drives.mount ("b", 17, { "Velmaro" });
    drives.setIdentity (17, "VT2-A");
    ASSERT_TRUE (selectAndWait (a));
    poll();
    ASSERT_EQ (a->model->mountedVolumePath.get(), drive + "/Velmaro");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) consoleTransferMode (consoleA) == 1; }));

    // The eject takes as long as the test wants: the console must not hear of the new mode
    // meanwhile, and the message thread must not wait for it.
    juce::WaitableEvent release;
    std::atomic<int> consoleModeAtEject { -1 };

    drives.ejector->onEject = [&] (const MountedVolume&) {
        consoleModeAtEject = (int) consoleTransferMode (consoleA);
        release.wait (10000);
    };

    a->state->transferMode.set (transferModeNone);

    EXPECT_EQ (a->model->mountedVolumePath.get(), "");
    EXPECT_EQ (a->state->mountedVolumePath.get(), "");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! drives.ejector->getEjected().empty(); }));
    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ ((int) consoleTransferMode (consoleA), 1);

    release.signal();

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) consoleTransferMode (consoleA) == 0; }));
    EXPECT_EQ (consoleModeAtEject.load(), 1);
    EXPECT_EQ (drives.ejector->getEjected(), std::vector<juce::String> { "/dev/sdb" });
}

TEST_F (ConsoleStorage, TheConsoleLeavingTransferModeAlsoEjectsTheVolume)
{
    const auto drive = drives.mount ("b", 17, { "pads" });
    drives.setIdentity (17, "VT2-A");
    drives.ejector->succeed = false;
    ASSERT_TRUE (selectAndWait (a));
    poll();
    ASSERT_EQ (a->model->mountedVolumePath.get(), drive + "/pads");
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return (int) consoleTransferMode (consoleA) == 2; }));

    // A failing eject does not stop the mode from following the console.
    consoleA.setProperty ({ ids::SYSTEM }, -1, ids::transferModeType, 0);

    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return a->model->transferMode.get() == transferModeNone; }));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return drives.ejector->getEjected().size() == 1; }));
    EXPECT_EQ (drives.ejector->getEjected(), std::vector<juce::String> { "/dev/sdb" });
    EXPECT_EQ (a->model->mountedVolumePath.get(), "");

    testsupport::runMessageLoopFor (std::chrono::milliseconds (100));
    EXPECT_EQ ((int) consoleTransferMode (consoleA), 0);
}

TEST_F (ConsoleStorage, AConsoleDeletedWhileItsVolumeIsEjectedGoesQuietly)
{
    drives.mount ("b", 17, { "Velmaro" });
    drives.setIdentity (17, "VT2-A");
    ASSERT_TRUE (selectAndWait (a));
    poll();

    juce::WaitableEvent started, release;
    drives.ejector->onEject = [&] (const MountedVolume&) {
        started.signal();
        release.wait (10000);
    };

    a->state->transferMode.set (transferModeNone);
    ASSERT_TRUE (started.wait (5000));

    // The device goes while its eject is still running; the result arrives to nobody.
    std::thread releaser ([&] { juce::Thread::sleep (50); release.signal(); });
    session.removeConsole (consoleA.getDeviceId());
    releaser.join();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (50));

    EXPECT_EQ (session.consoleCount(), 1);
}
