#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

/** One mounted file system as the mount table lists it. */
struct MountedVolume
{
    /** Where it is mounted (the volume's root), with the table's escapes decoded. */
    juce::String mountPoint;
    /** What is mounted: a device node such as "/dev/sdb1" for a block device. */
    juce::String source;
    juce::String fileSystemType;
    /** The device number of the mounted block device. */
    int major = 0;
    int minor = 0;
};

/** The list of mounted file systems. */
class MountTable
{
public:
    virtual ~MountTable() = default;

    /** Every mount, in the table's order; empty when the table cannot be read. */
    virtual std::vector<MountedVolume> getMountedVolumes() = 0;
};

/** The kernel's mount table in the mountinfo format (/proc/self/mountinfo, or a file of the
    same format). */
class MountInfoFile : public MountTable
{
public:
    explicit MountInfoFile (juce::File file = juce::File ("/proc/self/mountinfo"));

    std::vector<MountedVolume> getMountedVolumes() override;

    /** Parses mountinfo text; lines that do not have the format are skipped. */
    static std::vector<MountedVolume> parse (const juce::String& text);

    /** Parses the table's raw bytes. A line that is not valid UTF-8 (a volume label can put
        any bytes into a mount point) is skipped rather than handed to JUCE's string code,
        which cannot work with malformed text. */
    static std::vector<MountedVolume> parse (const void* data, std::size_t size);

private:
    juce::File file;
};

/** What one drive's storage device tells about itself. */
struct UsbStorageIdentity
{
    juce::String serialNumber;
    /** The USB ids of the device holding the drive; 0 when it is not a USB device or they
        could not be found. */
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

/** Finds the storage device behind a mounted volume. */
class StorageDeviceSource
{
public:
    virtual ~StorageDeviceSource() = default;

    /** The serial number of the volume's device and, for a USB device, its vendor and
        product ids. False when the device cannot be found or gives no serial number. */
    virtual bool queryUsbStorageIdentity (const MountedVolume& volume, UsbStorageIdentity& identity) = 0;

    /** Whether the volume lies on a removable or USB disk (not an internal one). */
    virtual bool isRemovable (const MountedVolume& volume) const = 0;
};

/** Reads the identity from sysfs: the block device of the volume's device number, then up
    its parents to the USB device that holds it (idVendor, idProduct, serial). A drive on
    another bus gives the serial number its disk or controller publishes. The root is /sys
    on a real system; tests point it at a tree of their own. */
class SysfsStorageDeviceSource : public StorageDeviceSource
{
public:
    explicit SysfsStorageDeviceSource (juce::File sysRoot = juce::File ("/sys"));

    bool queryUsbStorageIdentity (const MountedVolume& volume, UsbStorageIdentity& identity) override;

    /** Whether the volume's disk says it is removable or hangs on a USB bus. */
    bool isRemovable (const MountedVolume& volume) const override;

    /** The 16-bit hexadecimal number of a sysfs id file's text ("05e3\n"); 0 when it is
        not one. */
    static std::uint16_t parseUsbId (const juce::String& text);

private:
    juce::File findBlockDeviceDirectory (const MountedVolume& volume) const;

    juce::File root;
};

/** The FAT and exFAT volume ids that udev lists by the block device node they name
    ("ABCD-1234" in /dev/disk/by-uuid), as eight upper-case hexadecimal digits. */
std::map<juce::String, juce::String> readVolumeSerials (const juce::File& volumeIdFolder);

/** The labels that udev lists by the block device node they name (/dev/disk/by-label, where
    a link's name spells a space, a slash and other bytes as "\x20"-style escapes). */
std::map<juce::String, juce::String> readVolumeLabels (const juce::File& volumeLabelFolder);

/** The mounted FAT and exFAT volumes of removable drives with their volume serial numbers:
    where a device that shows its storage to the computer can be found by the serial it
    reports. The system root and fixed disks are never listed. */
class RemovableVolumes
{
public:
    struct Volume
    {
        juce::File root;
        /** Eight upper-case hexadecimal digits. */
        juce::String serial;
    };

    RemovableVolumes (std::shared_ptr<MountTable> mountTable, juce::File volumeIdFolder, juce::File sysRoot);

    std::vector<Volume> listVolumes();

    /** The root of the first volume whose serial equals serialText read as a hexadecimal
        number; empty for an empty, unreadable or zero serial, or when none matches. */
    juce::String findBySerial (const juce::String& serialText);

    /** The system's (mountinfo, /dev/disk/by-uuid, /sys) unless a test put another in. */
    static std::shared_ptr<RemovableVolumes> getSystem();
    static void setSystem (std::shared_ptr<RemovableVolumes> volumes);

private:
    std::shared_ptr<MountTable> mountTable;
    juce::File volumeIdFolder;
    SysfsStorageDeviceSource sysfs;
};

/** RemovableVolumes::getSystem()->findBySerial. */
juce::String findRemovableVolumeBySerial (const juce::String& serialText);

/** Releases a mounted volume so that its device can be removed. */
class VolumeEjector
{
public:
    virtual ~VolumeEjector() = default;

    /** Unmounts the volume and ejects its medium; true only when that succeeded. */
    virtual bool eject (const MountedVolume& volume) = 0;
};

/** Ejects through the UDisks2 service over D-Bus: the block device of the volume's node is
    resolved by the service, unmounted, and its drive ejected when it is ejectable. */
class UDisks2VolumeEjector : public VolumeEjector
{
public:
    /** An empty address talks to the system bus. */
    explicit UDisks2VolumeEjector (juce::String busAddress = {});

    bool eject (const MountedVolume& volume) override;

    /** Why the last eject failed; empty after a success. */
    juce::String getLastError() const;

private:
    juce::String busAddress;
    mutable juce::CriticalSection errorLock;
    juce::String lastError;
};

//==============================================================================
/** The drives of the computer seen as console storage: which mounted volumes hold a
    console's "Velmaro" or "pads" folder at their root, which console a volume belongs to
    (by the USB serial number of its device), and ejecting such a volume.

    The mount table, the device source and the ejector are injected; createForSystem gives
    the real ones. Thread-safe as far as its three parts are. */
class StorageVolumes
{
public:
    /** Labels come from the folder of links that names volumes by their label (udev's
        /dev/disk/by-label); without one, or for a volume it does not list, a volume's label is
        the name of its root. */
    StorageVolumes (std::shared_ptr<MountTable> mountTable,
                    std::shared_ptr<StorageDeviceSource> deviceSource,
                    std::shared_ptr<VolumeEjector> ejector,
                    juce::File volumeLabelFolder = {});

    /** /proc/self/mountinfo, /sys, /dev/disk/by-label and UDisks2 on the system bus. */
    static std::shared_ptr<StorageVolumes> createForSystem();

    /** The process-wide instance for the system, made on first use. */
    static std::shared_ptr<StorageVolumes> getSystem();

    /** The USB storage bridge whose drives are accepted for any console. */
    static constexpr std::uint16_t storageBridgeVendorId = 0x05E3;
    static constexpr std::uint16_t storageBridgeProductId = 0x0764;

    /** The roots of the mounted drives that may be console storage, sorted: block devices
        only, without the system root and without network file systems. */
    juce::StringArray getDriveRoots();

    /** The volumes a device may show to the computer: the mounted block devices of removable
        or USB disks, in the mount table's order, with their labels. Never the system root, a
        network file system or a partition of an internal disk. */
    void listDeviceVolumes (juce::StringArray& roots, juce::StringArray& labels);

    /** Appends, for each of these roots, root/"Velmaro" to the console folders and root/"pads"
        to the pad folders when they exist (a drive may land in both). */
    static void findCandidatesIn (const juce::StringArray& roots, juce::StringArray& consoleFolders, juce::StringArray& padFolders);

    /** Appends, for each drive root, root/"Velmaro" to the console folders and root/"pads"
        to the pad folders when they exist (a drive may land in both). */
    void findCandidates (juce::StringArray& consoleFolders, juce::StringArray& padFolders);

    /** Whether the drive (a root from getDriveRoots) belongs to the console with this serial
        number: its device's serial number equals it (and is not empty), or the device is
        the storage bridge. False when the drive's device could not be queried. */
    bool volumeMatchesDevice (const juce::String& drive, const juce::String& expectedSerial, bool& matched);

    /** Ejects the mounted drive whose root this is; false when it is not mounted or the
        eject failed. */
    bool ejectVolume (const juce::String& drive);

    /** The drive root of a candidate folder (its parent directory). */
    static juce::String driveOf (const juce::String& folderPath);

    /** Whether a file system type is one of a network share. */
    static bool isNetworkFileSystem (const juce::String& type);

private:
    std::vector<MountedVolume> listDrives();

    std::shared_ptr<MountTable> mountTable;
    std::shared_ptr<StorageDeviceSource> deviceSource;
    std::shared_ptr<VolumeEjector> ejector;
    juce::File volumeLabelFolder;
};

/** Lists the candidate console and pad folders of the system's drives. */
void findStorageVolumeCandidates (juce::StringArray& consoleFolders, juce::StringArray& padFolders);

/** Ejects the system's drive mounted at this root through UDisks2; true only when the
    volume was released. */
bool ejectVolume (const juce::String& driveRoot);
