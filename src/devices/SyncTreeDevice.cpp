#include "devices/SyncTreeDevice.h"

#include "model/ConsoleIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidRequests.h"
#include "transport/sync/HidSyncMultiClientConnection.h"

#include <deque>
#include <limits>
#include <mutex>

/** Ejects volumes one after the other, off the message thread, and reports each result on
    the message thread. */
class SyncTreeDevice::EjectWorker : private juce::Thread
{
public:
    using Done = std::function<void (bool)>;

    EjectWorker() : juce::Thread ("Console storage eject")
    {
        startThread();
    }

    ~EjectWorker() override
    {
        // A volume being ejected is finished (its calls have time-outs of their own); those
        // still queued are dropped with the console that asked for them.
        signalThreadShouldExit();
        notify();
        waitForThreadToExit (-1);
    }

    void add (std::shared_ptr<StorageVolumes> volumes, juce::String drive, Done done)
    {
        {
            const std::scoped_lock sl (lock);
            jobs.push_back ({ std::move (volumes), std::move (drive), std::move (done) });
        }

        notify();
    }

private:
    struct Job
    {
        std::shared_ptr<StorageVolumes> volumes;
        juce::String drive;
        Done done;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            std::optional<Job> job;

            {
                const std::scoped_lock sl (lock);

                if (! jobs.empty())
                {
                    job = std::move (jobs.front());
                    jobs.pop_front();
                }
            }

            if (! job.has_value())
            {
                wait (-1);
                continue;
            }

            const auto ejected = job->volumes->ejectVolume (job->drive);
            juce::MessageManager::callAsync ([done = std::move (job->done), ejected] { done (ejected); });
        }
    }

    std::mutex lock;
    std::deque<Job> jobs;
};

SyncTreeDevice::SyncTreeDevice (SyncMultiClient* client, HidDevices* devices, ConsoleState* state)
    : CommsTargeteable (devices),
      ownState (state == nullptr ? std::make_unique<ConsoleState>() : nullptr),
      attached (given (state).attached),
      synchronised (given (state).synchronised),
      transferMode (given (state).transferMode),
      mountedVolumePath (given (state).mountedVolumePath),
      outputMultiMode (given (state).outputMultiMode),
      usbHostOnUsb2 (given (state).usbHostOnUsb2),
      syncClient (client),
      treeTransferMode (client, { ConsoleIds::SYSTEM }, ConsoleIds::transferModeType, transferModeNone),
      deviceState (client),
      systemSettings (client),
      treeUsbHostOnUsb2 (client, { ConsoleIds::SYSTEM }, ConsoleIds::usbHostOnUsb2, 0),
      storageVolumes (StorageVolumes::getSystem())
{
    connections.emplace_back (deviceId.changed.connect ([this] (int id) { attachHid (id); }));
    connections.emplace_back (syncClient->synchronisationLost.connect ([this] { onSynchronisationLost(); }));

    keepStateConnection (attached.changed.connect ([this] (bool a) { onAttachedChanged (a); }));
    // Before every other slot: whoever hears the new mode finds the volume of the last one
    // already let go of.
    keepStateConnection (transferMode.changed.connect_in_group (std::numeric_limits<int>::min(), [this] (TransferModeType m) {
        onTransferModeChanged (m);
    }));
    keepStateConnection (outputMultiMode.changed.connect ([this] (OutputMultiModeType m) { deviceState.multiMode.setValueNow (m); }));
}

SyncTreeDevice::~SyncTreeDevice()
{
    // The record lives on: nothing the model does while it goes reaches it.
    leaveState();
    removeTreeListeners();
    syncClient->removeChangeListener (this);

    if (deviceHandle != nullptr)
    {
        stopConnection();
        deviceHandle.reset();
    }

    connections.clear();
    ejectWorker.reset();
    stopTimer();
}

void SyncTreeDevice::keepStateConnection (sigslot::connection c)
{
    stateConnections.emplace_back (std::move (c));
}

void SyncTreeDevice::leaveState()
{
    stateConnections.clear();
}

void SyncTreeDevice::setStorageVolumes (std::shared_ptr<StorageVolumes> volumes)
{
    jassert (volumes != nullptr);
    storageVolumes = std::move (volumes);
}

//==============================================================================
void SyncTreeDevice::attachHid (int id)
{
    const auto info = hidDevices != nullptr ? hidDevices->getDeviceInfo (id) : std::nullopt;

    deviceHandle.reset();
    mountedVolumePath.set ({});

    if (! info.has_value())
    {
        setHidActive (false);
        return;
    }

    deviceHandle = std::make_unique<HidDeviceHandle> (hidDevices, id);

    // The connection stops until this console is selected again, and with it the claim that
    // the mirror holds this console's state.
    if (connection != nullptr && syncClient->getActiveConnection() == connection)
        setHidActive (false);

    // A copy: adding below changes the client's list.
    const auto existing = syncClient->getConnections();

    for (auto& c : existing)
    {
        if (auto* hid = dynamic_cast<HidSyncMultiClientConnection*> (c.get()); hid != nullptr && hid->getDeviceId() == id)
        {
            connection = c;
            return;
        }
    }

    connection = std::make_shared<HidSyncMultiClientConnection> (hidDevices, id);
    syncClient->addConnection (connection);
}

void SyncTreeDevice::setHidActive (bool on)
{
    auto* hid = dynamic_cast<HidSyncMultiClientConnection*> (connection.get());

    if (on)
    {
        if (hid != nullptr)
            hid->start();

        return;
    }

    stopConnection();
    synchronised.set (false);
}

void SyncTreeDevice::stopConnection()
{
    if (auto* hid = dynamic_cast<HidSyncMultiClientConnection*> (connection.get()))
        hid->deactivate();
}

void SyncTreeDevice::onAttachedChanged (bool isAttached)
{
    setHidActive (isAttached);

    if (! isAttached)
    {
        removeTreeListeners();
        syncClient->removeChangeListener (this);
        return;
    }

    treeTransferMode.addListener (&syncListener);
    deviceState.multiMode.addListener (&syncListener);
    treeUsbHostOnUsb2.addListener (&syncListener);

    syncListener.syncPropertyChanged (&treeTransferMode);
    syncListener.syncPropertyChanged (&deviceState.multiMode);
    syncListener.syncPropertyChanged (&treeUsbHostOnUsb2);

    syncClient->addChangeListener (this);
    syncClient->activateConnection (connection);
}

void SyncTreeDevice::removeTreeListeners()
{
    treeTransferMode.removeListener (&syncListener);
    deviceState.multiMode.removeListener (&syncListener);
    treeUsbHostOnUsb2.removeListener (&syncListener);
}

void SyncTreeDevice::changeListenerCallback (juce::ChangeBroadcaster*)
{
    stopTimer();

    // The client broadcasts asynchronously: a full state of the console selected before this
    // one may still be on its way when this one attaches. Only this console's own state counts.
    if (connection == nullptr || syncClient->getActiveConnection() != connection || ! syncClient->synchronised)
        return;

    synchronised.set (true);

    // A property that has already re-read the new tree will not tell again.
    const auto readsNewTree = [this] (const auto& property) { return property.getNode().isValid() && property.getNode().getRoot() == syncClient->root; };

    if (readsNewTree (treeTransferMode))
        syncListener.syncPropertyChanged (&treeTransferMode);

    if (readsNewTree (deviceState.multiMode))
        syncListener.syncPropertyChanged (&deviceState.multiMode);

    if (readsNewTree (treeUsbHostOnUsb2))
        syncListener.syncPropertyChanged (&treeUsbHostOnUsb2);
}

void SyncTreeDevice::onSynchronisationLost()
{
    // The mirror no longer holds this console's state: what the bridges would write from it
    // now could overwrite the console's real settings, and local edits are dropped until the
    // whole state is back (the client asks for it; its arrival sets synchronised again).
    if (attached.get() && connection != nullptr && syncClient->getActiveConnection() == connection)
        synchronised.set (false);
}

void SyncTreeDevice::timerCallback()
{
    stopTimer();
    setHidActive (false);
}

void SyncTreeDevice::onTransferModeChanged (TransferModeType newMode)
{
    if (const auto path = mountedVolumePath.get(); path.isNotEmpty())
    {
        const auto drive = StorageVolumes::driveOf (path);
        mountedVolumePath.set ({});

        // The console leaves the mode in which its storage is on this computer: release the
        // volume first, so nothing is lost when the console takes its storage back.
        if (drive != driveBeingClaimed)
            startEject (drive);
    }

    if (ejectsInFlight > 0)
        pendingTreeTransferMode = newMode;
    else
        treeTransferMode.setValueNow (newMode);
}

void SyncTreeDevice::startEject (const juce::String& drive)
{
    if (ejectWorker == nullptr)
        ejectWorker = std::make_unique<EjectWorker>();

    ++ejectsInFlight;

    ejectWorker->add (storageVolumes, drive, [weak = juce::WeakReference<SyncTreeDevice> (this), drive] (bool ejected) {
        if (auto* device = weak.get())
            device->ejectFinished (drive, ejected);
    });
}

void SyncTreeDevice::ejectFinished (const juce::String& drive, bool ejected)
{
    if (! ejected)
        juce::Logger::writeToLog ("Could not eject the console's storage at " + drive);

    if (--ejectsInFlight > 0 || ! pendingTreeTransferMode.has_value())
        return;

    const auto mode = *pendingTreeTransferMode;
    pendingTreeTransferMode.reset();

    // Every console writes into the one mirror: only the selected console may write there.
    if (attached.get())
        treeTransferMode.setValueNow (mode);
}

//==============================================================================
bool SyncTreeDevice::matchStorageVolumes (const juce::StringArray& consoleFolders,
                                          const juce::StringArray& padFolders,
                                          juce::StringArray& claimedFolders)
{
    const auto info = hidDevices != nullptr ? hidDevices->getDeviceInfo (deviceId.get()) : std::nullopt;

    if (! info.has_value())
        return true;

    // Decide first, then set each value once: a drive holding both folders ends as pad
    // storage without passing through the console-folder mode (which would eject it).
    TransferModeType mode = transferModeNone;
    juce::String folder;

    const auto apply = [&] {
        if (folder.isEmpty())
            return;

        const juce::ScopedValueSetter<juce::String> claiming (driveBeingClaimed, StorageVolumes::driveOf (folder));
        transferMode.set (mode);
        mountedVolumePath.set (folder);
    };

    const auto search = [&] (const juce::StringArray& folders, TransferModeType folderMode) {
        for (auto& path : folders)
        {
            bool matched = false;

            if (! storageVolumes->volumeMatchesDevice (StorageVolumes::driveOf (path), info->serialNumber, matched))
                return false;

            // Only once the console's own state is mirrored: a mode set before would be
            // overwritten by the state on its way, and that would eject the drive again.
            if (matched && attached.get() && synchronised.get())
            {
                claimedFolders.add (path);
                mode = folderMode;
                folder = path;
                break;
            }
        }

        return true;
    };

    const auto ok = search (consoleFolders, transferModeStorageFolderFound)
                 && search (padFolders, transferModePadFolderFound);

    // What was found before a failed query still counts.
    apply();
    return ok;
}

//==============================================================================
// The mirror is shared by every console: until this console's own state has arrived it still
// holds the one attached before, whose values are not this console's. Its own values come
// with its state (the properties re-read the new tree once it is there).
bool SyncTreeDevice::SyncListener::mirrorHoldsOwnState() const
{
    return owner.attached.get() && owner.synchronised.get();
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<TransferModeType>* p)
{
    if (mirrorHoldsOwnState())
        owner.transferMode.set (p->getValue());
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>* p)
{
    if (mirrorHoldsOwnState())
        owner.outputMultiMode.set (p->getValue());
}

void SyncTreeDevice::SyncListener::syncPropertyChanged (SyncPropertyBase<int>* p)
{
    if (mirrorHoldsOwnState())
        owner.usbHostOnUsb2.set (p->getValue());
}
