#include "devices/StorageVolumes.h"
#include "peers/FakeStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace
{
    juce::String mountInfoLine (int id, int major, int minor, const juce::String& mountPoint,
                                const juce::String& type, const juce::String& source)
    {
        return peers::FakeMountTable::line (id, major, minor, mountPoint, type, source);
    }

    struct StorageVolumesTest : public ::testing::Test
    {
        peers::FakeDrives drives;
        std::shared_ptr<peers::FakeMountTable> table = drives.table;
        std::shared_ptr<peers::FakeEjector> ejector = drives.ejector;
        StorageVolumes& volumes = *drives.volumes;
        juce::File& base = drives.base;

        juce::String mountDrive (const juce::String& name, int minor, std::initializer_list<const char*> folders,
                                 const juce::String& type = "vfat", juce::String deviceNode = {})
        {
            return drives.mount (name, minor, folders, type, std::move (deviceNode));
        }

        void setIdentity (int minor, juce::String serial, std::uint16_t vid = 0, std::uint16_t pid = 0)
        {
            drives.setIdentity (minor, std::move (serial), vid, pid);
        }
    };
}

//==============================================================================
TEST (MountInfo, ParsesFieldsDecodesEscapesAndSkipsMalformedLines)
{
    const auto volumes = MountInfoFile::parse (
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "95 22 8:17 / /media/user/VELMARO\\040DISK rw,nosuid shared:40 master:2 - vfat /dev/sdb1 rw,uid=1000\n"
        "garbage line\n"
        "96 22 x:y / /mnt/bad rw - vfat /dev/sdc1 rw\n"
        "97 22 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
        "98 22 8:33 / /mnt/back\\134slash rw - exfat /dev/sdc1\n");

    ASSERT_EQ (volumes.size(), 4u);

    EXPECT_EQ (volumes[0].mountPoint, "/");
    EXPECT_EQ (volumes[1].mountPoint, "/media/user/VELMARO DISK");
    EXPECT_EQ (volumes[1].source, "/dev/sdb1");
    EXPECT_EQ (volumes[1].fileSystemType, "vfat");
    EXPECT_EQ (volumes[1].major, 8);
    EXPECT_EQ (volumes[1].minor, 17);
    EXPECT_EQ (volumes[2].mountPoint, "/mnt/share");
    EXPECT_EQ (volumes[2].fileSystemType, "nfs4");
    // The last line lacks its super options: the source is still the field after the type.
    EXPECT_EQ (volumes[3].mountPoint, "/mnt/back\\slash");
    EXPECT_EQ (volumes[3].source, "/dev/sdc1");
}

TEST (MountInfo, LinesThatAreNotUtf8AreSkippedAndBadEscapesStayEscaped)
{
    const std::string table = "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                              "95 22 8:17 / /media/\xbe\x8c\xa0 rw - vfat /dev/sdb1 rw\n"
                              "96 22 8:33 / /media/\\377label rw - vfat /dev/sdc1 rw\n"
                              // overlong forms, raw and escaped (a user's FUSE mount can be named so)
                              "97 22 0:60 / /media/\xf0\x83\x83\x83x rw - fuse /dev/fuse rw\n"
                              "98 22 0:61 / /media/\\360\\203\\203\\203x rw - fuse /dev/fuse rw\n"
                              "\xbe\x8c\xa0";

    const auto volumes = MountInfoFile::parse (table.data(), table.size());

    ASSERT_EQ (volumes.size(), 3u);
    EXPECT_EQ (volumes[0].mountPoint, "/");
    EXPECT_EQ (volumes[1].mountPoint, "/media/\\377label");
    EXPECT_EQ (volumes[1].source, "/dev/sdc1");
    EXPECT_EQ (volumes[2].mountPoint, "/media/\\360\\203\\203\\203x");
}

TEST (MountInfo, ReadsTheProcessesOwnTable)
{
    const auto volumes = MountInfoFile().getMountedVolumes();
    ASSERT_FALSE (volumes.empty());

    const auto root = std::find_if (volumes.begin(), volumes.end(), [] (auto& v) { return v.mountPoint == "/"; });
    EXPECT_NE (root, volumes.end());
}

//==============================================================================
TEST_F (StorageVolumesTest, CandidatesAreConsoleAndPadFoldersOfLocalBlockDrivesOnly)
{
    table->text << mountInfoLine (1, 8, 1, "/", "ext4", "/dev/sda1");
    const auto b = mountDrive ("b", 17, { "Velmaro" });
    const auto c = mountDrive ("c", 33, { "pads", "Velmaro" });
    mountDrive ("d", 49, { "Other" });
    mountDrive ("e", 65, { "Velmaro" }, "nfs4", "server:/export");
    mountDrive ("f", 81, { "Velmaro" }, "cifs", "//server/share");
    mountDrive ("g", 97, { "pads" }, "tmpfs", "tmpfs");

    juce::StringArray consoleFolders, padFolders;
    volumes.findCandidates (consoleFolders, padFolders);

    EXPECT_EQ (consoleFolders, juce::StringArray (b + "/Velmaro", c + "/Velmaro"));
    EXPECT_EQ (padFolders, juce::StringArray (c + "/pads"));
    EXPECT_EQ (StorageVolumes::driveOf (c + "/pads"), c);
}

TEST_F (StorageVolumesTest, TheSystemRootIsNeverACandidate)
{
    // Whatever "/" holds; the drive list simply never has it.
    table->text << mountInfoLine (1, 8, 1, "/", "ext4", "/dev/sda1");
    mountDrive ("b", 17, {});

    const auto roots = volumes.getDriveRoots();
    EXPECT_FALSE (roots.contains ("/"));
    EXPECT_EQ (roots.size(), 1);
}

TEST_F (StorageVolumesTest, AMountPointCoveredByANetworkShareIsNoLongerADrive)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });
    table->text << mountInfoLine (300, 0, 60, b, "nfs", "server:/export");

    EXPECT_TRUE (volumes.getDriveRoots().isEmpty());
}

TEST_F (StorageVolumesTest, EachDriveMatchesOnlyTheConsoleWithItsSerialNumber)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });
    const auto c = mountDrive ("c", 33, { "Velmaro" });
    setIdentity (17, "SERIAL-B", 0x1234, 0x0030);
    setIdentity (33, "SERIAL-C", 0x1234, 0x0037);

    struct Case
    {
        juce::String drive;
        const char* serial;
        bool matched;
    };

    const Case cases[] = {
        { b, "SERIAL-B", true },
        { b, "SERIAL-C", false },
        { c, "SERIAL-C", true },
        { c, "serial-c", false },   // serial numbers compare exactly
        { c, "", false },
        { base.getChildFile ("nowhere").getFullPathName(), "SERIAL-B", false },
    };

    for (auto& k : cases)
    {
        bool matched = ! k.matched;
        EXPECT_TRUE (volumes.volumeMatchesDevice (k.drive, k.serial, matched)) << k.drive << " " << k.serial;
        EXPECT_EQ (matched, k.matched) << k.drive << " " << k.serial;
    }
}

TEST_F (StorageVolumesTest, TheStorageBridgeMatchesAnyConsoleButOnlyThatExactProduct)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });
    const auto c = mountDrive ("c", 33, { "Velmaro" });
    setIdentity (17, "BRIDGE", 0x05E3, 0x0764);
    setIdentity (33, "OTHER", 0x05E3, 0x0765);

    bool matched = false;
    EXPECT_TRUE (volumes.volumeMatchesDevice (b, "ANY-CONSOLE", matched));
    EXPECT_TRUE (matched);
    EXPECT_TRUE (volumes.volumeMatchesDevice (b, "", matched));
    EXPECT_TRUE (matched);

    EXPECT_TRUE (volumes.volumeMatchesDevice (c, "ANY-CONSOLE", matched));
    EXPECT_FALSE (matched);
}

TEST_F (StorageVolumesTest, AnEmptySerialNumberNeverMatchesAnEmptyOne)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });
    setIdentity (17, "");

    bool matched = true;
    EXPECT_TRUE (volumes.volumeMatchesDevice (b, "", matched));
    EXPECT_FALSE (matched);
}

TEST_F (StorageVolumesTest, AFailedDeviceQueryIsReportedAsAFailure)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });

    bool matched = true;
    EXPECT_FALSE (volumes.volumeMatchesDevice (b, "SERIAL-B", matched));
    EXPECT_FALSE (matched);
}

TEST_F (StorageVolumesTest, EjectReportsTheEjectorsRealResult)
{
    const auto b = mountDrive ("b", 17, { "Velmaro" });

    EXPECT_TRUE (volumes.ejectVolume (b));
    ASSERT_EQ (ejector->getEjected().size(), 1u);
    EXPECT_EQ (ejector->getEjected()[0], "/dev/sdb");

    ejector->succeed = false;
    EXPECT_FALSE (volumes.ejectVolume (b));

    // A drive that is not (or no longer) mounted is not ejected, and that is a failure too.
    ejector->succeed = true;
    EXPECT_FALSE (volumes.ejectVolume (base.getChildFile ("gone").getFullPathName()));
    EXPECT_FALSE (volumes.ejectVolume ("/"));
    EXPECT_EQ (ejector->getEjected().size(), 2u);
}

//==============================================================================
namespace
{
    /** A sysfs tree of the kernel's shape, in a temporary folder. */
    struct FakeSysfs
    {
        juce::TemporaryFile tempDir;
        fs::path root;

        FakeSysfs()
        {
            root = tempDir.getFile().getFullPathName().toStdString();
            fs::create_directories (root / "devices");
            fs::create_directories (root / "dev/block");
            fs::create_directories (root / "class/block");
        }

        ~FakeSysfs()
        {
            std::error_code ec;
            fs::remove_all (root, ec);
        }

        fs::path makeDir (const std::string& relative)
        {
            fs::create_directories (root / relative);
            return root / relative;
        }

        static void write (const fs::path& file, const std::string& text)
        {
            juce::File (file.string()).replaceWithText (text);
        }

        /** The block device directory, linked from dev/block/<major:minor> and class/block/<name>. */
        void linkBlock (const std::string& relative, int major, int minor)
        {
            const auto target = makeDir (relative);
            fs::create_directory_symlink (target, root / "dev/block" / (std::to_string (major) + ":" + std::to_string (minor)));
            fs::create_directory_symlink (target, root / "class/block" / target.filename());
        }
    };

    MountedVolume volume (int major, int minor, juce::String source = "/dev/nonexistent-node")
    {
        MountedVolume v;
        v.major = major;
        v.minor = minor;
        v.source = std::move (source);
        v.mountPoint = "/media/x";
        return v;
    }
}

TEST (SysfsStorageDevices, AUsbDriveGivesTheSerialAndIdsOfItsUsbDevice)
{
    FakeSysfs sys;
    const auto usb = sys.makeDir ("devices/pci0000:00/0000:00:14.0/usb1/1-2");
    FakeSysfs::write (usb / "idVendor", "1fc9\n");
    FakeSysfs::write (usb / "idProduct", "0030\n");
    FakeSysfs::write (usb / "serial", "ABC123\n");
    sys.linkBlock ("devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1", 8, 17);

    SysfsStorageDeviceSource source (juce::File (sys.root.string()));
    UsbStorageIdentity identity;

    ASSERT_TRUE (source.queryUsbStorageIdentity (volume (8, 17), identity));
    EXPECT_EQ (identity.serialNumber, "ABC123");
    EXPECT_EQ (identity.vendorId, 0x1fc9);
    EXPECT_EQ (identity.productId, 0x0030);

    // An anonymous device number still finds the device by its node's name.
    ASSERT_TRUE (source.queryUsbStorageIdentity (volume (0, 99, "/dev/sdb1"), identity));
    EXPECT_EQ (identity.serialNumber, "ABC123");
}

TEST (SysfsStorageDevices, AUsbDeviceWithoutSerialNumberFailsTheQuery)
{
    FakeSysfs sys;
    const auto usb = sys.makeDir ("devices/usb1/1-3");
    FakeSysfs::write (usb / "idVendor", "05e3");
    FakeSysfs::write (usb / "idProduct", "0764");
    sys.linkBlock ("devices/usb1/1-3/1-3:1.0/host7/block/sdc", 8, 32);

    SysfsStorageDeviceSource source (juce::File (sys.root.string()));
    UsbStorageIdentity identity;
    EXPECT_FALSE (source.queryUsbStorageIdentity (volume (8, 32), identity));
}

TEST (SysfsStorageDevices, OtherBusesGiveTheDiskOrControllerSerialWithoutIds)
{
    FakeSysfs sys;

    // A controller publishing its serial number (as NVMe does).
    const auto nvme = sys.makeDir ("devices/pci0000:00/0000:00:1d.0/nvme/nvme0");
    FakeSysfs::write (nvme / "serial", "  S4EWNX0  \n");
    sys.linkBlock ("devices/pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1/nvme0n1p2", 259, 2);

    // A SCSI disk with its unit serial number page.
    const auto scsi = sys.makeDir ("devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0");
    juce::MemoryBlock page;
    const std::uint8_t header[] = { 0, 0x80, 0, 8 };
    page.append (header, sizeof (header));
    page.append ("WD-12345", 8);
    juce::File ((scsi / "vpd_pg80").string()).replaceWithData (page.getData(), page.getSize());
    sys.linkBlock ("devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda1", 8, 1);

    // A disk that publishes nothing.
    sys.linkBlock ("devices/virtual/block/loop0", 7, 0);

    SysfsStorageDeviceSource source (juce::File (sys.root.string()));
    UsbStorageIdentity identity;

    ASSERT_TRUE (source.queryUsbStorageIdentity (volume (259, 2), identity));
    EXPECT_EQ (identity.serialNumber, "S4EWNX0");
    EXPECT_EQ (identity.vendorId, 0);

    ASSERT_TRUE (source.queryUsbStorageIdentity (volume (8, 1), identity));
    EXPECT_EQ (identity.serialNumber, "WD-12345");

    EXPECT_FALSE (source.queryUsbStorageIdentity (volume (7, 0), identity));
    EXPECT_FALSE (source.queryUsbStorageIdentity (volume (8, 99), identity));
}

TEST (SysfsStorageDevices, UsbIdTextMustBeHexadecimal)
{
    EXPECT_EQ (SysfsStorageDeviceSource::parseUsbId ("05e3\n"), 0x05e3);
    EXPECT_EQ (SysfsStorageDeviceSource::parseUsbId ("FFFF"), 0xffff);
    EXPECT_EQ (SysfsStorageDeviceSource::parseUsbId ("12345"), 0);
    EXPECT_EQ (SysfsStorageDeviceSource::parseUsbId ("zz"), 0);
    EXPECT_EQ (SysfsStorageDeviceSource::parseUsbId (""), 0);
}

TEST (SysfsStorageDevices, FindsTheSerialNumberOfThisMachinesOwnDisk)
{
    const auto volumes = MountInfoFile().getMountedVolumes();
    const auto root = std::find_if (volumes.begin(), volumes.end(), [] (auto& v) { return v.mountPoint == "/"; });

    if (root == volumes.end() || ! juce::File ("/sys/dev/block/" + juce::String (root->major) + ":" + juce::String (root->minor)).exists())
        GTEST_SKIP() << "the root file system is not on a block device here";

    const auto disk = juce::File ("/sys/dev/block/" + juce::String (root->major) + ":" + juce::String (root->minor)).getLinkedTarget();
    const auto published = disk.getChildFile ("serial").loadFileAsString().trim();

    if (published.isEmpty())
        GTEST_SKIP() << "this machine's disk publishes no serial number of its own";

    UsbStorageIdentity identity;
    ASSERT_TRUE (SysfsStorageDeviceSource().queryUsbStorageIdentity (*root, identity));
    EXPECT_EQ (identity.serialNumber, published);
}

//==============================================================================
TEST (DeviceVolumes, OnlyMountedVolumesOfRemovableOrUsbDisksAreListedInTableOrderWithLabels)
{
    // The computer: an internal disk (8:0, its partitions 8:1 and 8:2), a removable card
    // reader (8:16), a USB disk that does not say it is removable (8:32), and a volume label
    // folder as udev keeps it.
    FakeSysfs sys;
    FakeSysfs::write (sys.makeDir ("devices/pci0000:00/ata1/block/sda") / "removable", "0\n");
    sys.linkBlock ("devices/pci0000:00/ata1/block/sda/sda1", 8, 1);
    sys.linkBlock ("devices/pci0000:00/ata1/block/sda/sda2", 8, 2);
    FakeSysfs::write (sys.makeDir ("devices/pci0000:00/mmc0/block/sdb") / "removable", "1\n");
    sys.linkBlock ("devices/pci0000:00/mmc0/block/sdb/sdb1", 8, 17);
    FakeSysfs::write (sys.makeDir ("devices/pci0000:00/usb2/2-1/2-1:1.0/host3/block/sdc") / "removable", "0\n");
    sys.linkBlock ("devices/pci0000:00/usb2/2-1/2-1:1.0/host3/block/sdc/sdc1", 8, 33);

    juce::TemporaryFile labelsDir;
    const auto labels = labelsDir.getFile();
    labels.createDirectory();
    const juce::String card = "/dev/sdb1";
    juce::File::createSymbolicLink (labels.getChildFile ("TX\\x20STORAGE"), card, true);

    struct Row
    {
        const char* what;
        juce::String table;
        juce::StringArray roots, labels;
    };

    const Row rows[] = {
        { "the system root and an internal partition", mountInfoLine (1, 8, 1, "/", "ext4", "/dev/sda1") + mountInfoLine (2, 8, 2, "/home", "ext4", "/dev/sda2"), {}, {} },
        { "a network share and a virtual file system", mountInfoLine (3, 0, 50, "/mnt/share", "nfs4", "server:/export") + mountInfoLine (4, 0, 22, "/proc", "proc", "proc"), {}, {} },
        { "a removable vfat volume, labelled by udev", mountInfoLine (5, 8, 17, "/media/u/TX", "vfat", card), { "/media/u/TX" }, { "TX STORAGE" } },
        { "a USB disk without a label of its own, named by its root",
          mountInfoLine (6, 8, 33, "/media/u/STICK", "exfat", "/dev/sdc1"),
          { "/media/u/STICK" },
          { "STICK" } },
        { "table order, not sorted", mountInfoLine (6, 8, 33, "/media/u/Z", "exfat", "/dev/sdc1") + mountInfoLine (5, 8, 17, "/media/u/A", "vfat", card), { "/media/u/Z", "/media/u/A" }, { "Z", "TX STORAGE" } },
        { "a removable volume covered by a network share", mountInfoLine (5, 8, 17, "/media/u/TX", "vfat", card) + mountInfoLine (7, 0, 51, "/media/u/TX", "cifs", "//server/x"), {}, {} },
        { "a device the kernel does not know", mountInfoLine (8, 8, 48, "/media/u/GONE", "vfat", "/dev/sdd1"), {}, {} },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto table = std::make_shared<peers::FakeMountTable>();
        table->text = row.table;
        StorageVolumes volumes (table, std::make_shared<SysfsStorageDeviceSource> (juce::File (sys.root.string())),
                                std::make_shared<peers::FakeEjector>(), labels);

        juce::StringArray roots, names;
        volumes.listDeviceVolumes (roots, names);
        EXPECT_EQ (roots.joinIntoString ("|"), row.roots.joinIntoString ("|"));
        EXPECT_EQ (names.joinIntoString ("|"), row.labels.joinIntoString ("|"));
    }
}
