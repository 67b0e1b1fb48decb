#include "devices/StorageVolumes.h"

#include "core/Utf8Text.h"
#include "model/ConsoleNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
    // mountinfo writes a space, tab, newline and backslash in a path as a backslash and
    // three octal digits.
    juce::String decodeMountInfoField (const juce::String& field)
    {
        if (! field.containsChar ('\\'))
            return field;

        std::string out;
        const auto in = field.toStdString();

        for (size_t i = 0; i < in.size(); ++i)
        {
            if (in[i] == '\\' && i + 3 < in.size()
                && std::all_of (in.begin() + (long) i + 1, in.begin() + (long) i + 4, [] (char c) { return c >= '0' && c <= '7'; }))
            {
                out += (char) ((in[i + 1] - '0') * 64 + (in[i + 2] - '0') * 8 + (in[i + 3] - '0'));
                i += 3;
            }
            else
            {
                out += in[i];
            }
        }

        // Escapes can spell bytes that are not UTF-8; such a path cannot be named in JUCE's
        // strings, so the field stays in its escaped (plain ASCII) form.
        if (! isStrictUtf8 (out.data(), out.size()))
            return field;

        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }

    juce::String readTrimmed (const juce::File& f)
    {
        return f.existsAsFile() ? f.loadFileAsString().trim() : juce::String();
    }

    // A SCSI unit serial number page (0x80): 4 header bytes, the serial in the rest.
    juce::String serialFromVpdPage80 (const juce::File& f)
    {
        juce::MemoryBlock page;

        if (! f.existsAsFile() || ! f.loadFileAsData (page) || page.getSize() < 4)
            return {};

        const auto* bytes = static_cast<const std::uint8_t*> (page.getData());

        if (bytes[1] != 0x80)
            return {};

        const auto length = juce::jmin ((size_t) ((bytes[2] << 8) | bytes[3]), page.getSize() - 4);
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + 4), (int) length).trim();
    }

    bool isWithin (const fs::path& p, const fs::path& base)
    {
        auto b = base.begin(), pi = p.begin();

        for (; b != base.end(); ++b, ++pi)
            if (pi == p.end() || *pi != *b)
                return false;

        return true;
    }
}

//==============================================================================
MountInfoFile::MountInfoFile (juce::File f) : file (std::move (f)) {}

std::vector<MountedVolume> MountInfoFile::getMountedVolumes()
{
    // proc files report a size of 0: read the stream to its end.
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes);
    return parse (bytes.getData(), bytes.getSize());
}

std::vector<MountedVolume> MountInfoFile::parse (const void* data, std::size_t size)
{
    juce::String text;
    const auto* bytes = static_cast<const char*> (data);
    std::size_t lineStart = 0;

    for (std::size_t i = 0; i <= size; ++i)
    {
        if (i < size && bytes[i] != '\n')
            continue;

        const auto length = (int) (i - lineStart);

        if (length > 0 && isStrictUtf8 (bytes + lineStart, (size_t) length))
            text << juce::String::fromUTF8 (bytes + lineStart, length) << "\n";

        lineStart = i + 1;
    }

    return parse (text);
}

std::vector<MountedVolume> MountInfoFile::parse (const juce::String& text)
{
    std::vector<MountedVolume> volumes;

    for (auto& line : juce::StringArray::fromLines (text))
    {
        juce::StringArray fields;
        fields.addTokens (line, " ", {});
        fields.removeEmptyStrings();

        const auto separator = fields.indexOf ("-", false, 6);

        if (fields.size() < 6 || separator < 0 || separator + 2 >= fields.size())
            continue;

        const auto device = fields[2];

        if (! device.containsChar (':') || ! device.upToFirstOccurrenceOf (":", false, false).containsOnly ("0123456789")
            || ! device.fromFirstOccurrenceOf (":", false, false).containsOnly ("0123456789"))
            continue;

        MountedVolume v;
        v.major = device.upToFirstOccurrenceOf (":", false, false).getIntValue();
        v.minor = device.fromFirstOccurrenceOf (":", false, false).getIntValue();
        v.mountPoint = decodeMountInfoField (fields[4]);
        v.fileSystemType = decodeMountInfoField (fields[separator + 1]);
        v.source = decodeMountInfoField (fields[separator + 2]);
        volumes.push_back (std::move (v));
    }

    return volumes;
}

//==============================================================================
SysfsStorageDeviceSource::SysfsStorageDeviceSource (juce::File sysRoot) : root (std::move (sysRoot)) {}

std::uint16_t SysfsStorageDeviceSource::parseUsbId (const juce::String& text)
{
    const auto t = text.trim();

    if (t.isEmpty() || t.length() > 4 || ! t.containsOnly ("0123456789abcdefABCDEF"))
        return 0;

    return (std::uint16_t) t.getHexValue32();
}

juce::File SysfsStorageDeviceSource::findBlockDeviceDirectory (const MountedVolume& volume) const
{
    const auto byNumber = root.getChildFile ("dev/block").getChildFile (juce::String (volume.major) + ":" + juce::String (volume.minor));

    if (byNumber.exists())
        return byNumber;

    // Some file systems report an anonymous device number: look the node's name up instead.
    if (! volume.source.startsWith ("/dev/"))
        return {};

    std::error_code ec;
    auto node = fs::path (volume.source.toStdString());
    const auto resolved = fs::canonical (node, ec);
    const auto name = juce::String ((ec ? node : resolved).filename().string());

    if (name.isEmpty() || name == "." || name == "..")
        return {};

    const auto byName = root.getChildFile ("class/block").getChildFile (name);
    return byName.exists() ? byName : juce::File();
}

bool SysfsStorageDeviceSource::queryUsbStorageIdentity (const MountedVolume& volume, UsbStorageIdentity& identity)
{
    const auto blockDir = findBlockDeviceDirectory (volume);

    if (blockDir == juce::File())
        return false;

    std::error_code ec;
    const auto devices = fs::canonical (root.getChildFile ("devices").getFullPathName().toStdString(), ec);

    if (ec)
        return false;

    auto dir = fs::canonical (blockDir.getFullPathName().toStdString(), ec);

    if (ec)
        return false;

    // Up from the partition through the disk and its bus to the device that holds it. The
    // first USB device on the way is the drive's own; on other buses the disk or its
    // controller publishes the serial number.
    juce::String otherSerial;

    for (; isWithin (dir, devices) && dir != devices; dir = dir.parent_path())
    {
        const juce::File d (dir.string());

        if (d.getChildFile ("idVendor").existsAsFile() && d.getChildFile ("idProduct").existsAsFile())
        {
            const auto serial = readTrimmed (d.getChildFile ("serial"));

            if (serial.isEmpty())
                return false;

            identity.serialNumber = serial;
            identity.vendorId = parseUsbId (readTrimmed (d.getChildFile ("idVendor")));
            identity.productId = parseUsbId (readTrimmed (d.getChildFile ("idProduct")));

            // Unreadable ids of a USB device are a failed query, not a non-USB drive.
            return identity.vendorId != 0 && identity.productId != 0;
        }

        if (otherSerial.isEmpty())
            otherSerial = readTrimmed (d.getChildFile ("serial"));

        if (otherSerial.isEmpty())
            otherSerial = serialFromVpdPage80 (d.getChildFile ("vpd_pg80"));
    }

    if (otherSerial.isEmpty())
        return false;

    identity.serialNumber = otherSerial;
    identity.vendorId = 0;
    identity.productId = 0;
    return true;
}

//==============================================================================
StorageVolumes::StorageVolumes (std::shared_ptr<MountTable> table,
                                std::shared_ptr<StorageDeviceSource> source,
                                std::shared_ptr<VolumeEjector> e,
                                juce::File labelFolder)
    : mountTable (std::move (table)), deviceSource (std::move (source)), ejector (std::move (e)), volumeLabelFolder (std::move (labelFolder))
{
    jassert (mountTable != nullptr && deviceSource != nullptr && ejector != nullptr);
}

std::shared_ptr<StorageVolumes> StorageVolumes::createForSystem()
{
    return std::make_shared<StorageVolumes> (std::make_shared<MountInfoFile>(),
                                             std::make_shared<SysfsStorageDeviceSource>(),
                                             std::make_shared<UDisks2VolumeEjector>(), juce::File ("/dev/disk/by-label"));
}

std::shared_ptr<StorageVolumes> StorageVolumes::getSystem()
{
    static std::mutex lock;
    static std::shared_ptr<StorageVolumes> instance;

    std::scoped_lock sl (lock);

    if (instance == nullptr)
        instance = createForSystem();

    return instance;
}

bool StorageVolumes::isNetworkFileSystem (const juce::String& type)
{
    static const juce::StringArray networkTypes { "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph",
                                                  "glusterfs", "9p", "coda", "davfs", "lustre", "gfs2", "ocfs2" };

    if (networkTypes.contains (type))
        return true;

    // FUSE file systems that reach other machines.
    static const juce::StringArray networkFuse { "fuse.sshfs", "fuse.davfs2", "fuse.rclone", "fuse.s3fs",
                                                 "fuse.curlftpfs", "fuse.glusterfs", "fuse.gvfsd-fuse" };
    return networkFuse.contains (type);
}

std::vector<MountedVolume> StorageVolumes::listDrives()
{
    // A mount point listed twice is stacked: the later entry is the one visible there.
    std::map<juce::String, MountedVolume> byMountPoint;

    for (auto& v : mountTable->getMountedVolumes())
    {
        if (v.mountPoint.isEmpty() || v.mountPoint == "/" || ! v.mountPoint.startsWithChar ('/'))
            continue;

        if (isNetworkFileSystem (v.fileSystemType) || ! v.source.startsWith ("/dev/"))
        {
            byMountPoint.erase (v.mountPoint);
            continue;
        }

        byMountPoint[v.mountPoint] = v;
    }

    std::vector<MountedVolume> drives;

    for (auto& [mountPoint, v] : byMountPoint)
        drives.push_back (v);

    return drives;
}

juce::StringArray StorageVolumes::getDriveRoots()
{
    juce::StringArray roots;

    for (auto& v : listDrives())
        roots.add (v.mountPoint);

    return roots;
}

void StorageVolumes::listDeviceVolumes (juce::StringArray& roots, juce::StringArray& labels)
{
    std::vector<MountedVolume> volumes;

    for (auto& v : mountTable->getMountedVolumes())
    {
        // A mount point listed twice is stacked: only the later entry is visible there.
        volumes.erase (std::remove_if (volumes.begin(), volumes.end(), [&] (const MountedVolume& earlier) { return earlier.mountPoint == v.mountPoint; }),
                       volumes.end());

        if (v.mountPoint.isEmpty() || v.mountPoint == "/" || ! v.mountPoint.startsWithChar ('/') || ! v.source.startsWith ("/dev/")
            || isNetworkFileSystem (v.fileSystemType) || ! deviceSource->isRemovable (v))
            continue;

        volumes.push_back (std::move (v));
    }

    const auto named = volumeLabelFolder == juce::File() ? std::map<juce::String, juce::String>() : readVolumeLabels (volumeLabelFolder);

    for (const auto& v : volumes)
    {
        const auto node = juce::File (v.source).getLinkedTarget().getFullPathName();
        const auto found = named.find (node);
        roots.add (v.mountPoint);
        labels.add (found != named.end() ? found->second : juce::File (v.mountPoint).getFileName());
    }
}

void StorageVolumes::findCandidates (juce::StringArray& consoleFolders, juce::StringArray& padFolders)
{
    findCandidatesIn (getDriveRoots(), consoleFolders, padFolders);
}

void StorageVolumes::findCandidatesIn (const juce::StringArray& roots, juce::StringArray& consoleFolders, juce::StringArray& padFolders)
{
    for (auto& root : roots)
    {
        const juce::File drive (root);

        if (auto f = drive.getChildFile (ConsoleNames::storageFolderName); f.exists())
            consoleFolders.add (f.getFullPathName());

        if (auto f = drive.getChildFile (ConsoleNames::padsFolderName); f.exists())
            padFolders.add (f.getFullPathName());
    }
}

bool StorageVolumes::volumeMatchesDevice (const juce::String& drive, const juce::String& expectedSerial, bool& matched)
{
    matched = false;

    for (auto& v : listDrives())
    {
        if (v.mountPoint != drive)
            continue;

        UsbStorageIdentity identity;

        if (! deviceSource->queryUsbStorageIdentity (v, identity))
            return false;

        // A drive without a serial number never stands for a console without one.
        const auto sameSerial = identity.serialNumber.isNotEmpty() && identity.serialNumber == expectedSerial;
        const auto isBridge = identity.vendorId == storageBridgeVendorId && identity.productId == storageBridgeProductId;

        if (sameSerial || isBridge)
            matched = true;
    }

    return true;
}

bool StorageVolumes::ejectVolume (const juce::String& drive)
{
    for (auto& v : listDrives())
        if (v.mountPoint == drive)
            return ejector->eject (v);

    return false;
}

juce::String StorageVolumes::driveOf (const juce::String& folderPath)
{
    return juce::File (folderPath).getParentDirectory().getFullPathName();
}

//==============================================================================
void findStorageVolumeCandidates (juce::StringArray& consoleFolders, juce::StringArray& padFolders)
{
    StorageVolumes::getSystem()->findCandidates (consoleFolders, padFolders);
}

bool ejectVolume (const juce::String& driveRoot)
{
    return StorageVolumes::getSystem()->ejectVolume (driveRoot);
}

//==============================================================================
bool SysfsStorageDeviceSource::isRemovable (const MountedVolume& volume) const
{
    const auto blockDir = findBlockDeviceDirectory (volume);

    if (blockDir == juce::File())
        return false;

    std::error_code ec;
    const auto dir = fs::canonical (blockDir.getFullPathName().toStdString(), ec);

    if (ec)
        return false;

    // A partition carries no flag of its own: its disk, one level up, does.
    for (const auto& candidate : { dir, dir.parent_path() })
        if (readTrimmed (juce::File (juce::String (candidate.string())).getChildFile ("removable")) == "1")
            return true;

    return juce::String (dir.string()).contains ("/usb");
}

std::map<juce::String, juce::String> readVolumeSerials (const juce::File& volumeIdFolder)
{
    std::map<juce::String, juce::String> serials;

    for (const auto& entry : volumeIdFolder.findChildFiles (juce::File::findFiles | juce::File::findDirectories, false))
    {
        const auto id = entry.getFileName().removeCharacters ("-").toUpperCase();

        if (id.length() == 8 && id.containsOnly ("0123456789ABCDEF"))
            serials[entry.getLinkedTarget().getFullPathName()] = id;
    }

    return serials;
}

std::map<juce::String, juce::String> readVolumeLabels (const juce::File& volumeLabelFolder)
{
    std::map<juce::String, juce::String> labels;

    for (const auto& entry : volumeLabelFolder.findChildFiles (juce::File::findFiles | juce::File::findDirectories, false))
    {
        // udev writes every byte it does not keep as "\x" and two hexadecimal digits.
        const auto name = entry.getFileName().toStdString();
        std::string label;

        for (size_t i = 0; i < name.size(); ++i)
        {
            if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && std::isxdigit ((unsigned char) name[i + 2])
                && std::isxdigit ((unsigned char) name[i + 3]))
            {
                label += (char) std::stoi (name.substr (i + 2, 2), nullptr, 16);
                i += 3;
            }
            else
            {
                label += name[i];
            }
        }

        // A label whose bytes are not UTF-8 keeps its escaped form.
        labels[entry.getLinkedTarget().getFullPathName()] =
            isStrictUtf8 (label.data(), label.size()) ? juce::String::fromUTF8 (label.data(), (int) label.size()) : entry.getFileName();
    }

    return labels;
}

RemovableVolumes::RemovableVolumes (std::shared_ptr<MountTable> table, juce::File idFolder, juce::File sysRoot)
    : mountTable (std::move (table)), volumeIdFolder (std::move (idFolder)), sysfs (std::move (sysRoot))
{
}

std::vector<RemovableVolumes::Volume> RemovableVolumes::listVolumes()
{
    const auto serials = readVolumeSerials (volumeIdFolder);
    std::vector<Volume> volumes;

    for (const auto& mounted : mountTable->getMountedVolumes())
    {
        // Only a node that udev lists by its volume id can match, so network and virtual
        // file systems never do.
        if (mounted.mountPoint == "/")
            continue;

        if (mounted.fileSystemType != "vfat" && mounted.fileSystemType != "exfat")
            continue;

        const auto found = serials.find (juce::File (mounted.source).getLinkedTarget().getFullPathName());

        if (found == serials.end() || ! sysfs.isRemovable (mounted))
            continue;

        volumes.push_back ({ juce::File (mounted.mountPoint), found->second });
    }

    return volumes;
}

juce::String RemovableVolumes::findBySerial (const juce::String& serialText)
{
    const auto text = serialText.trim();

    if (text.isEmpty() || text.length() > 8 || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return {};

    const auto wanted = text.getHexValue64();

    // A zero serial is what an unreadable one looks like: it must never pick a volume.
    if (wanted == 0)
        return {};

    for (const auto& volume : listVolumes())
        if (volume.serial.getHexValue64() == wanted)
            return volume.root.getFullPathName();

    return {};
}

namespace
{
    std::mutex removableVolumesLock;
    std::shared_ptr<RemovableVolumes> removableVolumesInstance;
}

std::shared_ptr<RemovableVolumes> RemovableVolumes::getSystem()
{
    std::scoped_lock sl (removableVolumesLock);

    if (removableVolumesInstance == nullptr)
        removableVolumesInstance = std::make_shared<RemovableVolumes> (std::make_shared<MountInfoFile>(), juce::File ("/dev/disk/by-uuid"),
                                                                       juce::File ("/sys"));

    return removableVolumesInstance;
}

void RemovableVolumes::setSystem (std::shared_ptr<RemovableVolumes> volumes)
{
    std::scoped_lock sl (removableVolumesLock);
    removableVolumesInstance = std::move (volumes);
}

juce::String findRemovableVolumeBySerial (const juce::String& serialText)
{
    return RemovableVolumes::getSystem()->findBySerial (serialText);
}
