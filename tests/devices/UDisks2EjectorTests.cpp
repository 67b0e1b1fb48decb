#include "devices/StorageVolumes.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
    bool waitForFile (const juce::File& f, int timeoutMs)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! f.exists())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::sleep (10);
        }

        return true;
    }

    /** A private D-Bus bus with a stand-in disk service on it. */
    struct FakeDiskService : public ::testing::Test
    {
        juce::TemporaryFile tempDir;
        juce::File dir;
        juce::String address;
        juce::ChildProcess bus, service;

        void SetUp() override
        {
            dir = tempDir.getFile();
            ASSERT_TRUE (dir.createDirectory());

            const auto socket = dir.getChildFile ("bus");
            address = "unix:path=" + socket.getFullPathName();

            ASSERT_TRUE (bus.start (juce::StringArray { "dbus-daemon", "--session", "--nofork", "--nopidfile",
                                                        "--address=" + address },
                                    0));
            ASSERT_TRUE (waitForFile (socket, 30000)) << "the bus did not start";
        }

        void TearDown() override
        {
            if (service.isRunning())
                service.kill();

            if (bus.isRunning())
                bus.kill();

            dir.deleteRecursively();
        }

        void startService (const juce::String& json)
        {
            const auto config = dir.getChildFile ("config.json");
            config.replaceWithText (json);
            const auto ready = dir.getChildFile ("ready");

            ASSERT_TRUE (service.start (juce::StringArray { "/usr/bin/python3",
                                                            juce::String (VELMARO_SOURCE_DIR) + "/tests/peers/fake_udisks2.py",
                                                            address, config.getFullPathName(),
                                                            callLog().getFullPathName(), ready.getFullPathName() },
                                        0));
            ASSERT_TRUE (waitForFile (ready, 30000)) << "the disk service did not start";
        }

        juce::File callLog() const { return dir.getChildFile ("calls.log"); }

        juce::StringArray calls() const
        {
            auto lines = juce::StringArray::fromLines (callLog().loadFileAsString());
            lines.removeEmptyStrings();
            return lines;
        }

        static MountedVolume volume (const juce::String& node)
        {
            MountedVolume v;
            v.source = node;
            v.mountPoint = "/media/user/CONSOLE";
            v.fileSystemType = "vfat";
            return v;
        }
    };

    const char* const blockPath = "/org/freedesktop/UDisks2/block_devices/sdb1";
    const char* const drivePath = "/org/freedesktop/UDisks2/drives/D1";
}

TEST_F (FakeDiskService, EjectUnmountsThenEjectsTheDriveOfTheVolume)
{
    startService (R"({ "/dev/sdb1": { "block": "sdb1", "drive": "D1" } })");

    UDisks2VolumeEjector ejector (address);
    EXPECT_TRUE (ejector.eject (volume ("/dev/sdb1"))) << ejector.getLastError();
    EXPECT_EQ (ejector.getLastError(), "");

    const auto log = calls();
    ASSERT_EQ (log.size(), 3) << log.joinIntoString ("\n");
    EXPECT_EQ (log[0], "Manager.ResolveDevice /org/freedesktop/UDisks2/Manager");
    EXPECT_EQ (log[1], juce::String ("Filesystem.Unmount ") + blockPath);
    EXPECT_EQ (log[2], juce::String ("Drive.Eject ") + drivePath);
}

TEST_F (FakeDiskService, EveryFailingStepIsReportedAsAFailure)
{
    startService (R"({
        "/dev/busy1":   { "block": "busy1", "drive": "D2", "unmount": "fail" },
        "/dev/stuck1":  { "block": "stuck1", "drive": "D3", "eject": "fail" }
    })");

    UDisks2VolumeEjector ejector (address);

    EXPECT_FALSE (ejector.eject (volume ("/dev/busy1")));
    EXPECT_TRUE (ejector.getLastError().contains ("busy")) << ejector.getLastError();
    EXPECT_FALSE (calls().joinIntoString ("\n").contains ("Eject")) << "nothing is ejected while mounted";

    EXPECT_FALSE (ejector.eject (volume ("/dev/stuck1")));
    EXPECT_TRUE (ejector.getLastError().contains ("eject failed")) << ejector.getLastError();

    EXPECT_FALSE (ejector.eject (volume ("/dev/unknown")));
    EXPECT_TRUE (ejector.getLastError().contains ("/dev/unknown")) << ejector.getLastError();

    // Never a path that is not a device node.
    EXPECT_FALSE (ejector.eject (volume ("server:/export")));
}

TEST_F (FakeDiskService, AVolumeAlreadyUnmountedOrWithoutEjectableDriveIsReleased)
{
    startService (R"({
        "/dev/gone1":  { "block": "gone1", "drive": "D4", "unmount": "notmounted" },
        "/dev/fixed1": { "block": "fixed1", "drive": "D5", "ejectable": false },
        "/dev/loop3":  { "block": "loop3", "drive": "" }
    })");

    UDisks2VolumeEjector ejector (address);
    EXPECT_TRUE (ejector.eject (volume ("/dev/gone1"))) << ejector.getLastError();
    EXPECT_TRUE (ejector.eject (volume ("/dev/fixed1"))) << ejector.getLastError();
    EXPECT_TRUE (ejector.eject (volume ("/dev/loop3"))) << ejector.getLastError();

    const auto log = calls().joinIntoString ("\n");
    EXPECT_TRUE (log.contains ("Drive.Eject /org/freedesktop/UDisks2/drives/D4"));
    EXPECT_FALSE (log.contains ("drives/D5"));
}

TEST (UDisks2VolumeEjector, AnUnreachableBusIsAFailureNotACrash)
{
    juce::TemporaryFile nowhere;
    UDisks2VolumeEjector ejector ("unix:path=" + nowhere.getFile().getFullPathName());

    MountedVolume v;
    v.source = "/dev/sdb1";
    EXPECT_FALSE (ejector.eject (v));
    EXPECT_TRUE (ejector.getLastError().isNotEmpty());
}
