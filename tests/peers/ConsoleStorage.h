#pragma once

#include "devices/StorageVolumes.h"
#include "model/ConsoleIds.h"
#include "model/ConsoleNames.h"
#include "peers/SimulatedConsole.h"
#include "peers/SyncChanges.h"
#include "engine/session/StorageVolumeWatch.h"

#include <memory>
#include <mutex>
#include <vector>

namespace peers
{
    /** True while the application has put the console into Transfer Mode ("transferModeType"
        2): its drive then holds its pad storage, "pads/1", "pads/2", … one folder per pad, and
        it answers "remountPadStorage" true by setting it back to false a little later. */
    inline bool isInTransferMode (const SimulatedConsole& console)
    {
        return console.isPlugged() && console.getProperty ({ ConsoleIds::SYSTEM }, -1, ConsoleIds::transferModeType) == juce::var (2);
    }

    /** The console's pad storage on its drive. */
    inline juce::File padStorageOf (const SimulatedConsole& console)
    {
        return console.getDriveFolder().getChildFile (ConsoleNames::padsFolderName);
    }

    /** How often the application has asked the console to remount its pad storage. */
    inline int remountRequests (const SimulatedConsole& console)
    {
        int n = 0;

        for (auto& change : propertyChanges (console.getReceivedChanges(), ConsoleIds::remountPadStorage))
            n += (bool) change.value ? 1 : 0;

        return n;
    }

    /** The computer's drives as the storage layer sees them with simulated consoles plugged:
        each console in Transfer Mode shows its drive (block device 8:16k, its "pads" folder at
        the root) carrying the console's serial number, so that the session finds its pad
        storage. Consoles must outlive this object. Any thread.

        A typical test:
            peers::ConsoleStorage storage;
            storage.add (console);
            session.getStorageVolumeWatch().setStorageVolumes (storage.volumes);   */
    class ConsoleStorage
    {
    private:
        struct Parts : public MountTable,
                       public StorageDeviceSource,
                       public VolumeEjector
        {
            void add (SimulatedConsole& console)
            {
                const std::scoped_lock l (lock);
                consoles.push_back (&console);
            }

            std::vector<MountedVolume> getMountedVolumes() override
            {
                const std::scoped_lock l (lock);
                std::vector<MountedVolume> mounted;

                for (size_t i = 0; i < consoles.size(); ++i)
                    if (isInTransferMode (*consoles[i]))
                        mounted.push_back ({ consoles[i]->getDriveFolder().getFullPathName(),
                                             "/dev/sd" + juce::String::charToString ((juce::juce_wchar) ('b' + i)), "vfat", 8,
                                             16 * (int) (i + 1) });

                return mounted;
            }

            bool queryUsbStorageIdentity (const MountedVolume& volume, UsbStorageIdentity& identity) override
            {
                const std::scoped_lock l (lock);
                const auto i = (size_t) (volume.minor / 16 - 1);

                if (volume.major != 8 || i >= consoles.size())
                    return false;

                const auto device = consoles[i]->getHidDevice();

                if (device == nullptr)
                    return false;

                identity.serialNumber = device->getSpec().serialNumber;
                return true;
            }

            // A console's drive is a USB disk.
            bool isRemovable (const MountedVolume&) const override { return true; }

            // The console takes its drive back itself when it leaves Transfer Mode.
            bool eject (const MountedVolume&) override { return true; }

            void clear()
            {
                const std::scoped_lock l (lock);
                consoles.clear();
            }

            std::mutex lock;
            std::vector<SimulatedConsole*> consoles;
        };

        std::shared_ptr<Parts> parts = std::make_shared<Parts>();

    public:
        // The session can outlive this object (and its consoles) and still ask for drives from
        // a worker thread while it shuts down: it then finds none.
        ~ConsoleStorage() { parts->clear(); }

        void add (SimulatedConsole& console) { parts->add (console); }

        /** The drives, for StorageVolumeWatch::setStorageVolumes. */
        std::shared_ptr<StorageVolumes> volumes = std::make_shared<StorageVolumes> (parts, parts, parts);
    };
}
