#include "updates/firmware/FirmwareVolumes.h"

#include <gtest/gtest.h>

namespace
{
    struct FixedMountTable : MountTable
    {
        std::vector<MountedVolume> mounts;
        std::vector<MountedVolume> getMountedVolumes() override { return mounts; }
    };

    TEST (FirmwareVolumes, BlockDeviceMountsCarryTheirFatVolumeSerial)
    {
        juce::TemporaryFile folder;
        const auto root = folder.getFile();
        ASSERT_TRUE (root.getChildFile ("by-uuid").createDirectory());

        const auto device = root.getChildFile ("sdb1");
        ASSERT_TRUE (device.create());
        ASSERT_TRUE (device.createSymbolicLink (root.getChildFile ("by-uuid/ab12-34cd"), true));

        auto table = std::make_shared<FixedMountTable>();
        table->mounts = { { "/media/user/ZED", "tmpfs", "tmpfs", 0, 0 },
                          { "/media/user/CONSOLE DRIVE", device.getFullPathName(), "vfat", 8, 17 },
                          { "/media/user/OTHER", "/dev/sdc1", "ext4", 8, 33 } };

        // A device that is not under /dev is not a drive, whatever the table says.
        table->mounts[1].source = device.getFullPathName();
        SystemFirmwareVolumes withNonDevDevice (table, root.getChildFile ("by-uuid"));
        ASSERT_EQ (withNonDevDevice.listVolumes().size(), 1u);

        table->mounts[1].source = "/dev/../" + device.getFullPathName().substring (1);
        SystemFirmwareVolumes volumes (table, root.getChildFile ("by-uuid"));
        const auto list = volumes.listVolumes();

        ASSERT_EQ (list.size(), 2u);
        EXPECT_EQ (list[0].root.getFullPathName(), "/media/user/CONSOLE DRIVE");
        EXPECT_EQ (list[0].serial, "AB1234CD");
        EXPECT_EQ (list[1].root.getFullPathName(), "/media/user/OTHER");
        EXPECT_TRUE (list[1].serial.isEmpty());
    }

    TEST (FirmwareVolumes, SystemVolumesAreExistingFoldersInOrder)
    {
        SystemFirmwareVolumes volumes;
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
