#include "devices/wireless/WirelessProtocol.h"
#include "engine/jobs/WirelessJobs.h"
#include "peers/FakeStorage.h"
#include "peers/SimulatedWireless.h"
#include "support/MessageLoop.h"
#include "support/TempFolder.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"

#include <gtest/gtest.h>

#include <atomic>

using testsupport::runMessageLoopUntil;

namespace
{
    struct JobBench
    {
        JobBench (juce::String txSerial = "A1B")
        {
            setHidVendorIds (HidVendorIds {});
            tx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 45, txSerial });
            rx = std::make_unique<peers::SimulatedWireless> (bus, peers::SimulatedWireless::Options { 46, "R1" });
            devices.scanDevices();
            thread.startThread();
        }

        ~JobBench()
        {
            thread.stopThread (5000);
            setHidVendorIds (HidVendorIds {});
        }

        static int idOf (const peers::SimulatedWireless& peer)
        {
            return hashDeviceIdentity (peer.getSpec().vendorId, peer.getSpec().productId, peer.getSpec().serialNumber);
        }

        /** A run's end: its final state, and what the job showed when it was announced. */
        struct Ending
        {
            int finalState = -1;
            int deviceIdThen = 0;
            int stateThen = -1;
        };

        std::shared_ptr<peers::SimulatedHidBus> bus = peers::SimulatedHidBus::create();
        HidDevices devices { bus->createBackend() };
        std::unique_ptr<peers::SimulatedWireless> tx, rx;
        juce::TimeSliceThread thread { "Corvane Background" };
    };
}

TEST (WirelessJobs, FormatterSendsJThenWaitsForTheTransmitterToComeBack)
{
    JobBench b;
    WLumo2DiskFormatter formatter (b.devices, b.thread);
    std::vector<JobBench::Ending> endings;
    std::vector<int> starts;
    formatter.started.connect ([&] (int s) { starts.push_back (s); });
    formatter.finished.connect ([&] (int s) { endings.push_back ({ s, formatter.deviceId.get(), formatter.getState() }); });

    formatter.deviceId.set (b.idOf (*b.tx));
    formatter.start();
    EXPECT_EQ (starts, (std::vector<int> { WLumo2DiskFormatter::Checking }));

    // The device restarts after the format: gone, then back. It goes only once the formatter has
    // taken its answer (the letter reaching the device is not enough: the answer may still be queued).
    ASSERT_TRUE (runMessageLoopUntil ([&] { return formatter.getState() == WLumo2DiskFormatter::WaitingForDevice; }));
    EXPECT_EQ (b.tx->countLetters ('J'), 1);
    b.tx->unplug();
    b.devices.scanDevices();
    testsupport::runMessageLoopFor (std::chrono::milliseconds (700));
    EXPECT_TRUE (endings.empty());
    EXPECT_EQ (formatter.getState(), WLumo2DiskFormatter::WaitingForDevice);
    b.tx->replug();
    b.devices.scanDevices();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! endings.empty(); }));
    EXPECT_EQ (endings[0].finalState, WLumo2DiskFormatter::Done);
    EXPECT_EQ (endings[0].deviceIdThen, -1);
    EXPECT_EQ (endings[0].stateThen, 0);

    const auto j = b.tx->getPackets();
    auto letter = std::find_if (j.begin(), j.end(), [] (auto& p) { return p.reportId == 1 && p.bytes[0] == 'J'; });
    ASSERT_NE (letter, j.end());
    EXPECT_EQ (letter->bytes[1], 1);
}

TEST (WirelessJobs, FormatterFailsForAnUnlistedProductAndWithoutAnAnswerInTime)
{
    struct Case
    {
        const char* what;
        bool receiver;
        bool answering;
        double atLeastMs;
    };

    for (auto c : { Case { "a receiver may not be formatted", true, true, 0 }, Case { "no answer", false, false, 3900 } })
    {
        SCOPED_TRACE (c.what);
        JobBench b;
        WLumo2DiskFormatter formatter (b.devices, b.thread);
        std::vector<JobBench::Ending> endings;
        formatter.finished.connect ([&] (int s) { endings.push_back ({ s, formatter.deviceId.get(), formatter.getState() }); });

        b.tx->setAnswering (c.answering);
        formatter.deviceId.set (b.idOf (c.receiver ? *b.rx : *b.tx));
        const auto start = juce::Time::getMillisecondCounterHiRes();
        formatter.start();

        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! endings.empty(); }, std::chrono::milliseconds (30000)));
        EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, c.atLeastMs);
        EXPECT_EQ (endings[0].finalState, WLumo2DiskFormatter::Failed);
        EXPECT_EQ (endings[0].deviceIdThen, -1);
        EXPECT_EQ (endings[0].stateThen, 0);
        EXPECT_EQ (b.rx->countLetters ('J'), 0);
    }
}

TEST (WirelessJobs, FinishedComesOnceEvenWhenTheMessageThreadIsBusy)
{
    JobBench b;
    WLumo2DiskFormatter formatter (b.devices, b.thread);
    int finishedCount = 0;
    formatter.finished.connect ([&] (int) { ++finishedCount; });

    formatter.deviceId.set (b.idOf (*b.rx));   // fails at once
    formatter.start();
    juce::Thread::sleep (600);   // the message thread is held meanwhile

    testsupport::runMessageLoopFor (std::chrono::milliseconds (1500));
    EXPECT_EQ (finishedCount, 1);
}

namespace
{
    struct BackupBench : JobBench
    {
        explicit BackupBench (juce::String serial = "A1B") : JobBench (serial)
        {
            RemovableVolumes::setSystem (drives.volumes);
            desktop = testsupport::createUniqueTempFolder ("backup-desktop");
            backUp.desktopFolder = desktop;
            backUp.storagePause = 50;
            backUp.driveWait = 400;
            backUp.finished.connect ([this] (int s) { endings.push_back ({ s, backUp.deviceId.get(), backUp.getState() }); });
        }

        ~BackupBench()
        {
            RemovableVolumes::setSystem (nullptr);
            desktop.deleteRecursively();
        }

        int run()
        {
            endings.clear();
            backUp.deviceId.set (idOf (*tx));
            backUp.start();
            EXPECT_TRUE (runMessageLoopUntil ([this] { return ! endings.empty(); }, std::chrono::milliseconds (30000)));
            return endings.empty() ? -1 : endings.back().finalState;
        }

        peers::FakeRemovableDrives drives;
        juce::File desktop;
        WLumo2BackUp backUp { devices, thread };
        std::vector<Ending> endings;
    };
}

TEST (WirelessJobs, BackupCopiesTheTransmittersDriveIntoANewDesktopFolder)
{
    BackupBench b;
    b.drives.mount ("other", 1, "0000-0A1C");
    auto drive = b.drives.mount ("tx", 2, "0000-0A1B");
    drive.getChildFile ("REC/take1.wav").create();
    drive.getChildFile ("REC/take1.wav").replaceWithText ("audio");
    drive.getChildFile (".index").replaceWithText ("i");
    // A link out of the volume is not followed.
    auto outside = testsupport::createUniqueTempFolder ("outside");
    outside.getChildFile ("secret.txt").replaceWithText ("no");
    outside.createSymbolicLink (drive.getChildFile ("escape"), true);

    // The folder is named to the minute: both backups are started well inside one minute, so
    // the second meets the first's name.
    while (juce::Time::getCurrentTime().getSeconds() >= 55)
        juce::Thread::sleep (100);

    EXPECT_EQ (b.run(), WLumo2BackUp::Done);
    EXPECT_EQ (b.endings[0].deviceIdThen, -1);
    EXPECT_EQ (b.endings[0].stateThen, 0);
    EXPECT_EQ (b.run(), WLumo2BackUp::Done);

    auto folders = b.desktop.findChildFiles (juce::File::findDirectories, false);
    std::sort (folders.begin(), folders.end());
    ASSERT_EQ (folders.size(), 2);

    const auto name = folders[0].getFileName();
    EXPECT_TRUE (name.startsWith ("BackUp "));
    EXPECT_FALSE (name.containsAnyOf ("/:"));
    EXPECT_EQ (folders[1].getFileName(), name + "(2)");

    for (auto& f : folders)
    {
        EXPECT_EQ (f.getChildFile ("REC/take1.wav").loadFileAsString(), "audio");
        EXPECT_TRUE (f.getChildFile (".index").existsAsFile());
        EXPECT_FALSE (f.getChildFile ("escape").exists());
    }

    outside.deleteRecursively();
}

TEST (WirelessJobs, ALongBackupLetsAShortJobRunWhileItCopies)
{
    BackupBench b;
    auto drive = b.drives.mount ("tx", 2, "0000-0A1B");

    // More than one slice's worth: a long recording and many small files.
    juce::MemoryBlock take (6 * WLumo2BackUp::copyChunkBytes + 123);
    for (size_t i = 0; i < take.getSize(); ++i)
        take[i] = (char) (i * 7 + 3);

    ASSERT_TRUE (drive.getChildFile ("REC").createDirectory());
    ASSERT_TRUE (drive.getChildFile ("REC/take1.wav").replaceWithData (take.getData(), take.getSize()));
    for (int i = 0; i < 3 * WLumo2BackUp::copyUnitsPerSlice; ++i)
        ASSERT_TRUE (drive.getChildFile ("MARKS/m" + juce::String (i) + ".txt").create());

    /** Another job of the background thread: done once it has had a turn in the middle of
        the copy (files already copied, the backup still copying), or once the backup is over. */
    struct ShortJob : juce::TimeSliceClient
    {
        ShortJob (const WLumo2BackUp& j, juce::File d) : job (j), desktop (std::move (d)) {}

        int useTimeSlice() override
        {
            const auto state = job.getState();

            if (state == WLumo2BackUp::Copying && ! desktop.findChildFiles (juce::File::findFiles, true).isEmpty())
            {
                ranMidCopy = true;
                return -1;
            }

            return state == WLumo2BackUp::Idle ? -1 : 0;
        }

        const WLumo2BackUp& job;
        const juce::File desktop;
        std::atomic<bool> ranMidCopy { false };
    } shortJob (b.backUp, b.desktop);

    b.backUp.deviceId.set (b.idOf (*b.tx));
    b.backUp.start();
    b.thread.addTimeSliceClient (&shortJob);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! b.endings.empty(); }, std::chrono::milliseconds (30000)));
    b.thread.removeTimeSliceClient (&shortJob);

    EXPECT_TRUE (shortJob.ranMidCopy.load());
    EXPECT_EQ (b.endings[0].finalState, WLumo2BackUp::Done);

    // And the copy is whole.
    const auto folders = b.desktop.findChildFiles (juce::File::findDirectories, false);
    ASSERT_EQ (folders.size(), 1);
    juce::MemoryBlock copied;
    ASSERT_TRUE (folders[0].getChildFile ("REC/take1.wav").loadFileAsData (copied));
    EXPECT_TRUE (copied == take);
    EXPECT_EQ (folders[0].getChildFile ("MARKS").getNumberOfChildFiles (juce::File::findFiles), 3 * WLumo2BackUp::copyUnitsPerSlice);
}

TEST (WirelessJobs, BackupOfATransmitterWithoutAUsableSerialCopiesNothing)
{
    for (auto serial : { "0", "" })
    {
        SCOPED_TRACE (serial);
        BackupBench b (serial);
        // What an unreadable serial would otherwise find: a zero volume id, and the root.
        b.drives.mount ("zero", 1, "0000-0000");
        b.drives.mount ("root", 2, "", "vfat", true, "/");

        EXPECT_EQ (b.run(), WLumo2BackUp::Failed);
        EXPECT_TRUE (b.desktop.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
    }
}

TEST (WirelessJobs, BackupFailsWhenTheTransmitterIsNotThere)
{
    BackupBench b;
    b.tx->unplug();
    b.devices.scanDevices();
    EXPECT_EQ (b.run(), WLumo2BackUp::Failed);
}

TEST (RemovableVolumes, OnlyRemovableFatVolumesMatchTheirNonZeroSerial)
{
    peers::FakeRemovableDrives d;
    const auto stick = d.mount ("stick", 1, "12AB-34CD");
    d.mount ("fixed", 2, "5555-6666", "vfat", false);
    d.mount ("linux", 3, "7777-8888", "ext4");
    d.mount ("exfat", 4, "0000-ABCD", "exfat");
    d.mount ("zero", 5, "0000-0000");
    d.mount ("root", 6, "9999-0001", "vfat", true, "/");

    struct Case
    {
        const char* serial;
        juce::String root;
    };

    const Case cases[] = {
        { "12AB34CD", stick.getFullPathName() },
        { "12ab34cd", stick.getFullPathName() },
        { "ABCD", d.base.getChildFile ("volumes/exfat").getFullPathName() },
        { "55556666", {} },   // a fixed disk
        { "77778888", {} },   // not FAT
        { "0", {} },
        { "00000000", {} },
        { "", {} },
        { "xyz", {} },
        { "99990001", {} },    // the system root, never
        { "123456789", {} },   // longer than a volume id
    };

    for (auto& c : cases)
        EXPECT_EQ (d.volumes->findBySerial (c.serial), c.root) << c.serial;
}
