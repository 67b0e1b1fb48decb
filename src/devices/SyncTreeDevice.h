#pragma once

#include "devices/CommsTargeteable.h"
#include "devices/StorageVolumes.h"
#include "model/ConsoleState.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "model/SystemAndOutputProperties.h"
#include "transport/sync/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <optional>
#include <vector>

class HidDeviceHandle;

/** The base of the console models: one console's HID device tied to the application's
    single synchronisation client.

    Setting deviceId (a notifying set) attaches the model to its HID device: the device is
    kept open and the console's HidSyncMultiClientConnection is found among the client's
    connections or created and added to it. The connection runs only while `attached` is
    true (the console is the one selected in the application); then the client makes it the
    active connection and asks the console for its whole tree, and `synchronised` turns true
    once that tree has arrived. Deselecting stops the connection and clears `synchronised`.

    Every console model's tree properties are bound to the one client, so a model sees its
    own console's state only while its connection is the active one.

    Its console-wide values are the members of the `ConsoleState` it is built on: the slot's
    record when the session places it (the pages' record, which lives on when the model goes),
    or a record of its own. It keeps three of them in step with the tree (transfer mode,
    multitrack output mode, second-USB hosting) and sets the path of the console's storage
    folder while the console's storage is mounted on this computer. Whatever it connects to
    the record's properties it undoes in leaveState, which the session calls when it releases
    the slot, and when it goes; going, it writes nothing into the record.

    Everything here runs on the message thread. */
class SyncTreeDevice : public CommsTargeteable,
                       public juce::ChangeListener,
                       public juce::Timer
{
public:
    /** state: the record of console-wide values the model works on (a slot's, which outlives
        the model); null for a record of its own. */
    SyncTreeDevice (SyncMultiClient* syncClient, HidDevices* hidDevices, ConsoleState* state = nullptr);
    ~SyncTreeDevice() override;

private:
    /** Set only for a model built without a record; declared before the references to it. */
    std::unique_ptr<ConsoleState> ownState;

    ConsoleState& given (ConsoleState* shared) { return shared != nullptr ? *shared : *ownState; }

public:
    //==============================================================================
    // The console-wide values, the members of the record the model is built on: a page bound
    // to that record and the model read and write the same properties.

    /** True while this console is the device selected in the application. */
    Property<bool>& attached;
    /** True once the console's whole tree has arrived after attaching; false after detaching,
        and while the mirror is out of step with the console until its whole tree is back. */
    Property<bool>& synchronised;
    /** The console's storage transfer mode, mirrored with the tree both ways. Changing it
        first ejects a mounted volume of this console (in the background); the console is
        told of the new mode once the volume is released. */
    Property<TransferModeType>& transferMode;
    /** The console's storage folder on this computer while it is mounted; empty otherwise. */
    Property<juce::String>& mountedVolumePath;
    /** The multitrack output mode, mirrored with the tree both ways. */
    Property<OutputMultiModeType>& outputMultiMode;
    /** The console's second-USB hosting value (from the tree only). */
    Property<int>& usbHostOnUsb2;

    /** The synchronisation client (not owned); the tree of every property below. */
    SyncMultiClient* const syncClient;

    //==============================================================================
    /** Attaches to the HID device with this id (called by every change of deviceId). */
    void attachHid (int id);

    /** Starts (true) or stops (false) the connection's threads; stopping also clears
        `synchronised`. */
    void setHidActive (bool on);

    /** Claims the candidate folder (console folders first, then pad folders) whose drive
        belongs to this console, when it is attached and synchronised: appends it to claimedFolders and sets
        transferMode (1 for a console folder, 2 for a pad folder) and mountedVolumePath. A
        drive matching in both lists is claimed as pad storage; each value is set once.
        Returns false when a drive could not be queried. */
    bool matchStorageVolumes (const juce::StringArray& consoleFolders,
                              const juce::StringArray& padFolders,
                              juce::StringArray& claimedFolders);

    /** This console's connection (shared with the client); empty before attachHid found
        the device. */
    std::shared_ptr<SyncMultiClient::Connection> getConnection() const { return connection; }

    /** Replaces the drive access used for matching and ejecting (the system's by default). */
    void setStorageVolumes (std::shared_ptr<StorageVolumes> volumes);

    /** Undoes every connection the model made on its record's properties: from now on the
        record's values are the pages' alone and the model no longer reacts to them. Called
        when the slot is released, right before the model goes. */
    void leaveState();

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

protected:
    /** Keeps a connection on one of the record's properties until leaveState. */
    void keepStateConnection (sigslot::connection c);

private:
    /** Follows the three tree properties into their observables. */
    struct SyncListener : public SyncPropertyBase<TransferModeType>::Listener,
                          public SyncPropertyBase<OutputMultiModeType>::Listener,
                          public SyncPropertyBase<int>::Listener
    {
        explicit SyncListener (SyncTreeDevice& o) : owner (o) {}

        void syncPropertyChanged (SyncPropertyBase<TransferModeType>*) override;
        void syncPropertyChanged (SyncPropertyBase<OutputMultiModeType>*) override;
        void syncPropertyChanged (SyncPropertyBase<int>*) override;
        bool mirrorHoldsOwnState() const;

        SyncTreeDevice& owner;
    };

    class EjectWorker;

    void onAttachedChanged (bool isAttached);
    void onSynchronisationLost();
    void onTransferModeChanged (TransferModeType newMode);
    void stopConnection();
    void removeTreeListeners();
    void startEject (const juce::String& drive);
    void ejectFinished (const juce::String& drive, bool ejected);

    std::shared_ptr<SyncMultiClient::Connection> connection;

public:
    SyncProperty<TransferModeType> treeTransferMode;
    /** The output settings; its multiMode is the tree side of outputMultiMode. */
    DeviceStateProperties deviceState;
    SystemSettingsProperties systemSettings;
    SyncProperty<int> treeUsbHostOnUsb2;

private:
    SyncListener syncListener { *this };
    std::unique_ptr<HidDeviceHandle> deviceHandle;
    std::shared_ptr<StorageVolumes> storageVolumes;

    // The drive being claimed by matchStorageVolumes: a mode change it makes must not eject
    // the very drive it is claiming.
    juce::String driveBeingClaimed;

    // Ejecting waits for the volume to be flushed and released, so it runs on a worker of its
    // own; the console hears of the new transfer mode only once the volume is released.
    std::unique_ptr<EjectWorker> ejectWorker;
    int ejectsInFlight = 0;
    std::optional<TransferModeType> pendingTreeTransferMode;

    std::vector<sigslot::scoped_connection> connections;
    // Those on the record's properties, which outlive the model.
    std::vector<sigslot::scoped_connection> stateConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SyncTreeDevice)
    JUCE_DECLARE_NON_COPYABLE (SyncTreeDevice)
};
