#pragma once

#include "devices/StorageVolumes.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace peers
{
    /** A mount table the test writes as mountinfo text. */
    struct FakeMountTable : public MountTable
    {
        std::vector<MountedVolume> getMountedVolumes() override { return MountInfoFile::parse (text); }

        static juce::String line (int id, int major, int minor, const juce::String& mountPoint,
                                  const juce::String& type, const juce::String& source)
        {
            return juce::String (id) + " 1 " + juce::String (major) + ":" + juce::String (minor) + " / " + mountPoint
                 + " rw,relatime shared:1 - " + type + " " + source + " rw\n";
        }

        juce::String text;
    };

    /** Storage identities by device number; a missing entry is a failed query. */
    struct FakeDeviceSource : public StorageDeviceSource
    {
        bool queryUsbStorageIdentity (const MountedVolume& v, UsbStorageIdentity& identity) override
        {
            ++queries;
            auto it = identities.find ({ v.major, v.minor });

            if (it == identities.end())
                return false;

            identity = it->second;
            return true;
        }

        bool isRemovable (const MountedVolume& v) const override { return fixedDisks.count ({ v.major, v.minor }) == 0; }

        std::map<std::pair<int, int>, UsbStorageIdentity> identities;
        /** Devices on an internal disk; every other device is removable. */
        std::set<std::pair<int, int>> fixedDisks;
        int queries = 0;
    };

    /** Records what it ejects, by device node, and succeeds or fails as told. Ejects may
        come from any thread. */
    struct FakeEjector : public VolumeEjector
    {
        bool eject (const MountedVolume& v) override
        {
            {
                const std::scoped_lock sl (lock);
                ejected.push_back (v.source);
            }

            if (onEject)
                onEject (v);

            return succeed;
        }

        std::vector<juce::String> getEjected() const
        {
            const std::scoped_lock sl (lock);
            return ejected;
        }

        /** Set before the first eject. */
        std::atomic<bool> succeed { true };
        std::function<void (const MountedVolume&)> onEject;

    private:
        mutable std::mutex lock;
        std::vector<juce::String> ejected;
    };

    /** Drives of a test: folders in a temporary directory standing for mounted volumes, with
        the fake table, identities and ejector behind a real StorageVolumes. */
    struct FakeDrives
    {
        FakeDrives()
        {
            base = tempDir.getFile();
            base.createDirectory();
        }

        ~FakeDrives() { base.deleteRecursively(); }

        /** Mounts a drive (block device 8:minor, node /dev/sd<name>) holding these folders;
            returns its root. */
        juce::String mount (const juce::String& name, int minor, std::initializer_list<const char*> folders,
                            const juce::String& type = "vfat", juce::String deviceNode = {})
        {
            auto root = base.getChildFile (name);
            root.createDirectory();

            for (auto* f : folders)
                root.getChildFile (f).createDirectory();

            if (deviceNode.isEmpty())
                deviceNode = "/dev/sd" + name;

            table->text << FakeMountTable::line (100 + minor, 8, minor, root.getFullPathName(), type, deviceNode);
            return root.getFullPathName();
        }

        void setIdentity (int minor, juce::String serial, std::uint16_t vid = 0, std::uint16_t pid = 0)
        {
            source->identities[{ 8, minor }] = UsbStorageIdentity { std::move (serial), vid, pid };
        }

        juce::TemporaryFile tempDir;
        juce::File base;
        std::shared_ptr<FakeMountTable> table = std::make_shared<FakeMountTable>();
        std::shared_ptr<FakeDeviceSource> source = std::make_shared<FakeDeviceSource>();
        std::shared_ptr<FakeEjector> ejector = std::make_shared<FakeEjector>();
        std::shared_ptr<StorageVolumes> volumes = std::make_shared<StorageVolumes> (table, source, ejector);
    };

    /** Removable drives of a test as the wireless transmitters' storage is found: folders
        standing for mounted volumes, a mount table naming them, a by-uuid folder of volume
        serials linking to fake device nodes, and a sysfs tree that says which disks are
        removable; behind a real RemovableVolumes. */
    struct FakeRemovableDrives
    {
        FakeRemovableDrives()
        {
            base = tempDir.getFile();
            base.getChildFile ("by-uuid").createDirectory();
            base.getChildFile ("sys/dev/block").createDirectory();
        }

        ~FakeRemovableDrives() { base.deleteRecursively(); }

        /** Mounts a drive (block device 8:minor) with this volume serial ("ABCD-1234" form
            without the dash is fine too); returns its root. */
        juce::File mount (const juce::String& name, int minor, const juce::String& serial, const juce::String& type = "vfat",
                          bool removable = true, juce::String mountPoint = {})
        {
            auto root = base.getChildFile ("volumes").getChildFile (name);
            root.createDirectory();

            // A device node as the kernel names it; it need not exist, as udev's links to it
            // are only read.
            const juce::String node = "/dev/sd" + name;

            if (serial.isNotEmpty())
                juce::File::createSymbolicLink (base.getChildFile ("by-uuid").getChildFile (serial), node, true);

            auto block = base.getChildFile ("sys/dev/block").getChildFile ("8:" + juce::String (minor));
            block.createDirectory();
            block.getChildFile ("removable").replaceWithText (removable ? "1\n" : "0\n");

            table->text << FakeMountTable::line (200 + minor, 8, minor, mountPoint.isNotEmpty() ? mountPoint : root.getFullPathName(), type, node);
            return root;
        }

        /** Takes the drive of block device 8:minor out of the mount table (its folder stays). */
        void unmount (int minor)
        {
            const auto device = " 8:" + juce::String (minor) + " ";
            juce::String kept;

            for (const auto& l : juce::StringArray::fromLines (table->text))
                if (l.isNotEmpty() && ! l.contains (device))
                    kept << l << "\n";

            table->text = kept;
        }

        juce::TemporaryFile tempDir;
        juce::File base;
        std::shared_ptr<FakeMountTable> table = std::make_shared<FakeMountTable>();
        std::shared_ptr<RemovableVolumes> volumes =
            std::make_shared<RemovableVolumes> (table, tempDir.getFile().getChildFile ("by-uuid"), tempDir.getFile().getChildFile ("sys"));
        /** The same drives as the session's volume scan lists them. */
        std::shared_ptr<FakeEjector> ejector = std::make_shared<FakeEjector>();
        std::shared_ptr<StorageVolumes> deviceVolumes = std::make_shared<StorageVolumes> (
            table, std::make_shared<SysfsStorageDeviceSource> (tempDir.getFile().getChildFile ("sys")), ejector);
    };
}
