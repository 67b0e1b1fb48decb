#include "engine/session/StorageVolumeWatch.h"

#include "devices/StorageVolumes.h"
#include "devices/SyncTreeDevice.h"
#include "engine/session/Session.h"

StorageVolumeWatch::StorageVolumeWatch (Session& s)
    : session (s),
      switchStartMs ((size_t) Session::slotCount, 0),
      firstPresentMs ((size_t) Session::slotCount, 0)
{
}

StorageVolumeWatch::~StorageVolumeWatch()
{
    stop();
}

void StorageVolumeWatch::start()
{
    startTimer (volumeScanTimerId, timerPeriodMs);
}

void StorageVolumeWatch::stop()
{
    stopTimer (volumeScanTimerId);

    for (int i = 0; i < Session::slotCount; ++i)
        stopTimer (i);
}

void StorageVolumeWatch::forgetScan()
{
    storageVolumes.clear();
    storageVolumeLabels.clear();
}

void StorageVolumeWatch::setStorageVolumes (std::shared_ptr<StorageVolumes> volumes)
{
    drives = std::move (volumes);
    forgetScan();
}

void StorageVolumeWatch::timerCallback (int timerId)
{
    if (timerId == volumeScanTimerId)
        scanStorageVolumes();
    else
        massStorageCheck (timerId);
}

// The mass-storage switch of USB transmitters (the per-slot check) is still to come. Until
// then nothing starts timers 0 to 31.
void StorageVolumeWatch::massStorageCheck (int) {}

void StorageVolumeWatch::scanStorageVolumes()
{
    if (drives == nullptr)
        drives = StorageVolumes::getSystem();

    juce::StringArray consoleFolders, padFolders;
    drives->findCandidates (consoleFolders, padFolders);

    if (consoleFolders == storageVolumes && padFolders == storageVolumeLabels)
        return;

    storageVolumes = consoleFolders;
    storageVolumeLabels = padFolders;

    // Each console claims the drives that are its own. A console whose state has not arrived
    // yet cannot tell, and neither can one whose drive could not be queried: the lists are
    // forgotten so that the next scan asks again, and no drive is offered on its own
    // meanwhile (it may well be that console's).
    juce::StringArray claimed;

    for (int i = 0; i < Session::slotCount; ++i)
    {
        auto& record = session.getSlot (i);

        if (! isConsoleKind (record.uid.kind))
            continue;

        auto* console = dynamic_cast<SyncTreeDevice*> (record.device.get());

        if (console == nullptr)
            continue;

        console->setStorageVolumes (drives);

        if (! console->synchronised.get() || ! console->matchStorageVolumes (consoleFolders, padFolders, claimed))
        {
            forgetScan();
            return;
        }
    }

    // What no console claimed is offered as a storage volume of its own, one slot per drive.
    juce::StringArray roots;

    for (const auto& folder : consoleFolders)
        if (! claimed.contains (folder))
            roots.addIfNotAlreadyThere (StorageVolumes::driveOf (folder));

    for (int i = 0; i < Session::slotCount; ++i)
    {
        auto& record = session.getSlot (i);

        if (record.uid.kind != DeviceKind::storageVolume || roots.contains (record.volumePath.get()))
            continue;

        const auto key = record.uid;
        record.connected.set (false);
        record.volumePath.set ({});
        session.deviceListChanged (key);
        record.uid = noDeviceUID;
    }

    for (const auto& root : roots)
    {
        bool held = false;

        for (int i = 0; i < Session::slotCount && ! held; ++i)
            held = session.getSlot (i).uid.kind == DeviceKind::storageVolume && session.getSlot (i).volumePath.get() == root;

        if (held)
            continue;

        int freeSlot = -1;

        for (int i = 0; i < Session::slotCount && freeSlot < 0; ++i)
            if (session.getSlot (i).isFree())
                freeSlot = i;

        if (freeSlot < 0)
            break;

        auto& record = session.getSlot (freeSlot);
        record.uid = { freeSlot, DeviceKind::storageVolume };
        record.connected.set (true);
        record.volumePath.set (root);
        session.deviceListChanged (record.uid);
    }
}
