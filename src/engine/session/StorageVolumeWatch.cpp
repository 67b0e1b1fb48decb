#include "engine/session/StorageVolumeWatch.h"

#include "devices/StorageVolumes.h"
#include "devices/SyncTreeDevice.h"
#include "devices/wireless/WirelessCommands.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequestThread.h"

#include <algorithm>

namespace
{
    /** The volume serial number a transmitter's storage shows: its HID serial number read
        as hexadecimal, in lower case without leading zeros. Empty for a serial number that
        is no such number, so that no drive is taken for it. */
    juce::String storageSerialText (const juce::String& hidSerialNumber)
    {
        const auto text = hidSerialNumber.trim();

        if (text.isEmpty() || text.length() > 8 || ! text.containsOnly ("0123456789abcdefABCDEF"))
            return {};

        return juce::String::toHexString ((juce::int64) (juce::uint32) text.getHexValue64());
    }
}

StorageVolumeWatch::StorageVolumeWatch (Session& s)
    : clock ([] { return (juce::int64) juce::Time::getMillisecondCounterHiRes(); }),
      session (s),
      switchStartMs ((size_t) Session::slotCount, 0),
      firstPresentMs ((size_t) Session::slotCount, 0),
      commandInFlight ((size_t) Session::slotCount, false),
      massStorageConnections ((size_t) Session::slotCount)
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
    {
        massStorageConnections[(size_t) i].disconnect();
        stopTimer (i);
    }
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
        checkSlot (timerId);
}

bool StorageVolumeWatch::isChecking (int slotIndex) const
{
    return isTimerRunning (slotIndex);
}

//==============================================================================
void StorageVolumeWatch::followMassStorage (BaseSessionInfo& record, int slotIndex)
{
    massStorageConnections[(size_t) slotIndex] =
        record.wireless.massStorageState.changed.connect ([this, slotIndex] (MassStorageState state) { handleTransmitterEvent (state, slotIndex); });
}

void StorageVolumeWatch::stopFollowing (int slotIndex)
{
    massStorageConnections[(size_t) slotIndex].disconnect();
    // A freed slot has no switch; an answer still on its way finds another key there.
    commandInFlight[(size_t) slotIndex] = false;
    endCheck (slotIndex);
}

void StorageVolumeWatch::endCheck (int slotIndex)
{
    firstPresentMs[(size_t) slotIndex] = 0;
    stopTimer (slotIndex);
}

void StorageVolumeWatch::handleTransmitterEvent (MassStorageState state, int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= Session::slotCount)
        return;

    auto& record = session.getSlot (slotIndex);

    if (! isUsbTransmitterKind (record.uid.kind))
        return;

    if (state == massStorageSwitching)
    {
        record.wireless.storageSwitchPending = true;
        switchStartMs[(size_t) slotIndex] = clock();
        firstPresentMs[(size_t) slotIndex] = 0;
        startTimer (slotIndex, timerPeriodMs);
        return;
    }

    // Called off or failed: the switch is over, and a later check would only fail it.
    endCheck (slotIndex);
    const auto n = record.uid.id;
    session.reattachDevice (n);
    record.wireless.statusText.set ({});
    record.wireless.storageSwitchPending = false;
}

void StorageVolumeWatch::checkSlot (int i)
{
    if (i < 0 || i >= Session::slotCount)
        return;

    const auto index = (size_t) i;

    // The device has not answered the command yet.
    if (commandInFlight[index])
        return;

    auto& record = session.getSlot (i);
    auto& wireless = record.wireless;
    const auto n = record.uid.id;
    const auto t = clock();
    const auto a = t - switchStartMs[index];
    const auto present = session.hidDevices.getDeviceInfo (n).has_value();

    if (wireless.storageSwitchPending)
    {
        // Gone before the command: its removal was an ordinary one.
        if (! present)
        {
            endCheck (i);
            return;
        }

        if (a < commandDelayMs)
            return;

        wireless.storageSwitchPending = false;

        // A transmitter in its charge case shows its storage without being told; it is only
        // taken out of service and waited for.
        if (wireless.inChargeCase.get())
        {
            expectStorageOf (record);
            session.detachDevice (n);
            switchStartMs[index] = clock();
            return;
        }

        // Its leaving the HID bus from now on is the switch, not a removal.
        if (! session.isDeviceUpdating (n))
            session.updatingDeviceIds.push_back (n);

        // The write goes out on the session's request thread, never on the message thread.
        commandInFlight[index] = true;
        const auto key = record.uid;
        session.deviceQueries->request ([&devices = session.hidDevices, n] { return sendHidCommand (n, devices); },
                                        [self = juce::WeakReference<StorageVolumeWatch> (this), i, key] (bool written) {
                                            auto* watch = self.get();

                                            if (watch == nullptr)
                                                return;

                                            watch->commandInFlight[(size_t) i] = false;
                                            auto& r = watch->session.getSlot (i);

                                            if (r.uid != key)
                                                return;

                                            if (! written)
                                            {
                                                // Nothing more to wait for: the failure puts
                                                // the device back in service.
                                                watch->endCheck (i);
                                                r.wireless.massStorageState.set (massStorageFailed);
                                                return;
                                            }

                                            watch->expectStorageOf (r);
                                            watch->session.detachDevice (key.id);
                                            watch->switchStartMs[(size_t) i] = watch->clock();
                                        });
        return;
    }

    // Gone from the bus for good: putting it back in service finds it absent and frees its
    // slot; its volume is then the scan's.
    if (! present && a >= goneMs)
    {
        session.reattachDevice (n);
        endCheck (i);
        return;
    }

    if (firstPresentMs[index] == 0)
        firstPresentMs[index] = t;

    if (t - firstPresentMs[index] < settleMs)
        return;

    bool mounted = false;

    if (wireless.massStorageState.get() == massStorageSwitching)
    {
        wireless.statusText.set (WirelessTxDevice::findStorageDrive (storageSerialText (record.serialNumber)));
        mounted = wireless.statusText.get().isNotEmpty();
    }

    if (! mounted && a < mountTimeLimitMs)
        return;

    // A volume found is a success, however late.
    if (! mounted && wireless.massStorageState.get() != massStorageFailed)
        wireless.massStorageState.set (massStorageFailed);

    session.reattachDevice (n);
    endCheck (i);
}

void StorageVolumeWatch::expectStorageOf (const BaseSessionInfo& record)
{
    const auto serial = storageSerialText (record.serialNumber);

    if (serial.isEmpty())
        return;

    const auto key = record.uid;
    storageOwners.erase (std::remove_if (storageOwners.begin(), storageOwners.end(),
                                         [&] (const StorageOwner& o) { return o.transmitter == key || o.serialText == serial; }),
                         storageOwners.end());

    if (storageOwners.size() >= (size_t) Session::slotCount)
        storageOwners.erase (storageOwners.begin());

    storageOwners.push_back ({ key, serial, clock() });
}

DeviceUID StorageVolumeWatch::takeStorageOwner (const juce::String& root)
{
    const auto now = clock();
    storageOwners.erase (std::remove_if (storageOwners.begin(), storageOwners.end(),
                                         [now] (const StorageOwner& o) { return now - o.sinceMs > storageOwnerMemoryMs; }),
                         storageOwners.end());

    for (auto o = storageOwners.begin(); o != storageOwners.end(); ++o)
    {
        const auto drive = WirelessTxDevice::findStorageDrive (o->serialText);

        if (drive.isNotEmpty() && juce::File (drive) == juce::File (root))
        {
            const auto owner = o->transmitter;
            storageOwners.erase (o);
            return owner;
        }
    }

    return {};
}

void StorageVolumeWatch::scanStorageVolumes()
{
    if (drives == nullptr)
        drives = StorageVolumes::getSystem();

    juce::StringArray roots, labels;
    drives->listDeviceVolumes (roots, labels);

    if (roots == storageVolumes && labels == storageVolumeLabels)
        return;

    storageVolumes = roots;
    storageVolumeLabels = labels;

    juce::StringArray consoleFolders, padFolders;
    StorageVolumes::findCandidatesIn (roots, consoleFolders, padFolders);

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

    // Every volume no console claimed is offered as a storage volume of its own.
    for (const auto& folder : claimed)
        roots.removeString (StorageVolumes::driveOf (folder));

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
        const auto volume = record.uid;
        session.deviceListChanged (volume);

        if (! storageOwners.empty())
            if (const auto owner = takeStorageOwner (root); owner.isDevice())
                storageShown (owner, volume);
    }
}
