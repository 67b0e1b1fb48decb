#include "updates/firmware/StorageVolumes.h"

#include <gtest/gtest.h>

namespace
{
    TEST (MountedVolumes, MountTableKeepsBlockDevicesWithTheirRealFolderNames)
    {
        const auto mounts = LinuxStorageVolumes::parseMountTable (
            "proc /proc proc rw,nosuid 0 0\n"
            "/dev/sdb1 /media/user/CONSOLE\\040DRIVE vfat rw,relatime 0 0\n"
            "tmpfs /run tmpfs rw 0 0\n"
            "/dev/sdc1 /mnt/back\\134slash\\011tab ext4 rw 0 0\n");

        ASSERT_EQ (mounts.size(), 2u);
        EXPECT_EQ (mounts[0].device, "/dev/sdb1");
        EXPECT_EQ (mounts[0].root.getFullPathName(), "/media/user/CONSOLE DRIVE");
        EXPECT_EQ (mounts[1].root.getFullPathName(), "/mnt/back\\slash\ttab");
    }

    TEST (MountedVolumes, AreListedAsExistingFoldersInOrder)
    {
        LinuxStorageVolumes volumes;
        const auto list = volumes.listVolumes();

        for (size_t i = 0; i < list.size(); ++i)
        {
            EXPECT_TRUE (list[i].root.isDirectory()) << list[i].root.getFullPathName();

            if (list[i].serial.isNotEmpty())
            {
                EXPECT_EQ (list[i].serial.length(), 8);
                EXPECT_TRUE (list[i].serial.containsOnly ("0123456789ABCDEF"));
            }

            if (i > 0)
            {
                EXPECT_LE (list[i - 1].root.getFullPathName(), list[i].root.getFullPathName());
            }
        }
    }
}
