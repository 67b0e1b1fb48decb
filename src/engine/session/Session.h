#pragma once

#include "core/DevicePresence.h"
#include "devices/StorageVolumes.h"
#include "devices/endpoints/CaptureMixer.h"
#include "engine/session/BaseSessionInfo.h"
#include "updates/firmware/videoconsole/QuenlorFirmwareUpdaterOptions.h"
#include "videoconsole/device/QuenlorDeviceSettings.h"
#include "videoconsole/discovery/QuenlorDevices.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FirmwareUpdater;
class HidDevices;
class QuenlorFirmwareUpdater;
class QuenlorInfo;
class QuenlorLayouts;
class QuenlorMetersClient;
class SyncMultiClient;
class WirelessTxThruDevice;

namespace Osc
{
    class Connection;
}

/** The session's video consoles: where their discovery looks, and what each console's
    device object is given. */
struct VideoConsoleOptions
{
    /** The application's: every interface of the computer, watched all the time. */
    QuenlorDevices::Options discovery;
    QuenlorDeviceSettings device;
    /** The firmware updater's update server, download folder and timings; by default no
        server, so nothing is fetched. */
    QuenlorFirmwareUpdaterOptions updates;
};

/** The registry of every device the application talks to: 32 device slots, each a
    BaseSessionInfo record built once, in place, with its two capture endpoints, and the one
    synchronisation client every console model is built on.

    USB arrivals take the first free slot (a device whose id already holds a slot is left
    alone); removals free it. Pages and tiles never own devices: they look a slot up by its
    key and bind to its record. A lookup of a key no slot holds returns a process-wide default
    record (or group) instead, so callers never see null; a write to a default is seen by
    every caller that missed.

    While the computer sleeps (the application's suspended flag) no device is addressed: the
    connected slots' models and input devices get id -1 and arrivals are ignored; on resume
    the ids come back. The change is always posted to the message thread, so it never
    re-enters the session from inside another handler.

    Everything here runs on the message thread and takes no locks. */
class Session : public DevicePresence,
                protected juce::MultiTimer
{
public:
    using UID = BaseSessionInfo::UID;

    static constexpr int slotCount = 32;
    static constexpr int timerPeriodMs = 500;
    /** Timers 0 to 31 are the per-slot mass-storage checks. */
    static constexpr int transmitterSweepTimerId = slotCount;
    static constexpr int volumeScanTimerId = slotCount + 1;

    /** The registry, the USB firmware updater and the application's suspended flag outlive
        the session. Devices already plugged in are taken up before the constructor returns.
        The endpoint access is the capture endpoints' way to the system (tests replace it);
        video console discovery starts with the session. */
    Session (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended,
             CaptureEndpointAccess endpointAccess = {}, VideoConsoleOptions videoConsoles = {});
    ~Session() override;

    //==============================================================================
    /** A device must have its firmware updated before it can be used; no slot was filled. */
    sigslot::signal_st<UID> updateRequired;
    /** A device's firmware is older than the published one; it is used all the same. */
    sigslot::signal_st<UID> updateAvailable;
    // deviceListChanged (DevicePresence): a slot was filled, released or re-attached.

    /** Replaces the computer's drives (tests give simulated ones); the next scan starts afresh. */
    void setStorageVolumes (std::shared_ptr<StorageVolumes> volumes);

    /** A console filled a slot while another slot already held one. */
    sigslot::signal_st<> multipleConsolesConnected;

    /** HID device ids that must not occupy a slot; a slot holding one is released. */
    Property<std::vector<int>> excludedDeviceIds;
    /** True while the computer sleeps. */
    Property<bool> suspended { false };
    /** While true (a firmware update is being prepared or runs), arrivals are ignored; the
        update's own handlers still run. When it turns false, arrival runs for every present
        device that holds no slot. */
    Property<bool> deviceIntakePaused { false };
    /** Transmitters behind receivers whose slot settings (recording mode, button mode,
        recording format) the user changed and that wait to be applied. */
    Property<std::vector<UID>> pendingTransmitters;

    sigslot::signal_st<UID> transmitterAdded;
    sigslot::signal_st<UID> transmitterRemoved;

    //==============================================================================
    /** Fills the first free slot with the key through the model factory and, when that
        succeeds, announces it. With every slot taken nothing happens. */
    void connectDevice (UID key);
    /** Releases the slot holding the key and announces it; nothing when no slot holds it. */
    void removeDevice (UID key);
    /** Runs USB arrival for every present HID device, in id order. */
    void addPresentHidDevices();

    /** Takes the slot holding the id out of service: its input devices and model get id -1. */
    void detachDevice (int deviceId);
    /** Puts a device back in service after an update or a mass-storage switch: its slot gets
        the id back with the device's current firmware version and is announced; a device
        that is gone is removed, one that now needs an update is offered again, and one
        without a slot arrives afresh. */
    void reattachDevice (int deviceId);

    //==============================================================================
    /** The keys of the connected slots, sorted by kind, then id. */
    std::vector<UID> getConnectedDeviceUIDs() const override;
    int getConnectedDeviceCount() const;
    /** The ids of the devices in service: those of the connected slots that the session has
        not taken out of service for an update, each once, in slot order. */
    std::vector<int> attachedDeviceIds() const;
    bool isDeviceUpdating (int deviceId) const;
    /** Whether a slot holds the key and its device answers: the first input device (and for
        the two-channel interface the second) has an id and is open, and a console's tree has
        arrived. */
    bool isDeviceConnected (UID key) const;

    BaseSessionInfo& findSessionInfo (UID key);
    /** The same search with a default record of its own (the USB microphones' pages). */
    BaseSessionInfo& findDeviceSessionInfo (UID key);
    /** The slot holding a device under that key, or null: for the no-device key (which
        would find a free slot) and for a key no slot holds. Writers use it so that a page
        without a microphone writes into no record at all. */
    BaseSessionInfo* findHeldSessionInfo (UID key) noexcept;
    /** The two-channel interface's channel mode, the Clipra LUMO II's three switches (pad,
        high-frequency boost, an unused one) and the KV1 5th Gen's float-mode flag of the slot
        holding the key; a shared default (0, false) when no slot holds it. */
    Property<MicrophoneTypes::ChannelModeType>& getYdMicroChannelModeById (UID key);
    std::array<Property<bool>, 3>& getClLumo2PropertyById (UID key);
    Property<bool>& getFloatModeById (UID key);
    /** The slot's storage-volume path. */
    Property<juce::String>& findSessionDeviceState (UID key);
    WirelessState& getWirelessState (UID key);
    ConsoleState& getConsoleState (UID key);
    ConsoleMixerMirror& getConsoleMixer (UID key);
    StreamerMixerMirror& getMiscSystem (UID key);
    /** The mirror of a video console's model held in the slot; a default model kept for the
        program's life when no slot holds the key. */
    QuenlorInfo& findQuenlorInfo (UID key);

    /** A facet of the video console object in the slot holding the key: QuenlorMetersClient,
        QuenlorLayouts or QuenlorSFTPClient. When no slot holds the key (for the SFTP client
        also for noDeviceUID, whatever a slot holds), or its object is not a video console, a
        default facet kept for the program's life: a meters client with no readings and no
        mix, an empty layout set, an SFTP client that never connects. */
    template <typename T>
    T& getDevice (UID key);

    /** The OSC link of the video console in the slot holding the key; otherwise a link that
        sends nothing and reports every send as failed. */
    Osc::Connection& getOscConnection (UID key);

    /** What the firmware update window reads of a transmitter behind a receiver. */
    struct TransmitterRecord
    {
        bool present = false;
        std::uint16_t productId = 0;
        FirmwareVersion firmwareVersion;
    };

    /** The first (second false) or second transmitter entry of the receiver in the first
        slot with that id and a receiver kind; none without such a slot or a receiver model. */
    std::optional<TransmitterRecord> findReceiverTransmitter (int receiverId, bool second) const;
    /** Whether a transmitter behind a receiver (kind 22 or 23) that is in radio contact runs
        firmware below its product's row of the firmware version table. Products the table
        does not name separately are looked up under the LUMO II transmitter's code. */
    bool isTransmitterUpdateAvailable (UID key) const;
    /** A receiver's transmitter came into radio contact or left it: its slot, {receiverId, 22}
        or {receiverId, 23} when second, is filled (or, when it needs a firmware update,
        announced with updateRequired) or released, and transmitterAdded or
        transmitterRemoved is emitted either way. Ignored while the transmitter's settings are
        being applied and its receiver is still on the bus. */
    void setTransmitterPresent (bool present, int receiverId, bool second);

    /** The user's settings of transmitter slots reach their transmitters: for each key (every
        pending key when empty) whose slot is connected and still differs from its entry, the
        recording mode and button mode (sent again even when unchanged), the LED brightness
        and the recording format are written to the entry, and the key is applying. Every
        applying transmitter is then told to take them up (it restarts, leaving radio contact
        for a while), and the sweep waits for it. */
    void syncTransmitterRecords (std::vector<UID> keys = {});
    /** Discards the pending settings: each pending slot takes its transmitter's values back,
        and nothing is pending. */
    void refreshTransmitterRecords();
    /** Recomputes pendingTransmitters from the connected transmitter slots. */
    void refreshPendingTransmitters();

    /** A transmitter behind a receiver (kind 22 or 23) in radio contact, its product code and
        its firmware version; false, 0 and 0.0.0 when it is out of contact or unknown. */
    bool isTransmitterPresent (UID key) const;
    std::uint16_t transmitterProductCode (UID key) const;
    FirmwareVersion transmitterFirmwareVersion (UID key) const;

    /** After the apply step a transmitter is trusted again no sooner than this, once it is
        back in radio contact ... */
    static constexpr juce::int64 transmitterConfirmDelayMs = 2000;
    /** ... and loses its slot when it is not back by this time. */
    static constexpr juce::int64 transmitterGiveUpMs = 23000;
    /** The milliseconds the transmitter sweep measures with; tests move it on. */
    std::function<juce::int64()> transmitterClock = [] { return juce::Time::currentTimeMillis(); };

    /** Video console discovery: the consoles on the network, by their key. */
    QuenlorDevices& getQuenlorDevices() noexcept { return *quenlorDevices; }

    /** The video consoles' firmware updater, built on the discovery list; the update window
        drives it. */
    QuenlorFirmwareUpdater& getQuenlorFirmwareUpdater() noexcept { return *quenlorFirmwareUpdater; }

    /** Slot n, 0 to 31, in slot order. */
    BaseSessionInfo& getSlot (int index) noexcept { return records[(size_t) index]; }
    const BaseSessionInfo& getSlot (int index) const noexcept { return records[(size_t) index]; }

    /** The synchronisation client every console model and console-wide group is built on. */
    SyncMultiClient& getSyncClient() noexcept { return *syncClient; }
    HidDevices& getHidDevices() noexcept { return hidDevices; }

protected:
    //==============================================================================
    /** USB arrival: ignored while suspended or while intake is paused, for devices under
        update and for excluded ids; a device that must be updated first is announced with
        updateRequired and gets no slot; one with newer published firmware is announced with
        updateAvailable and taken up all the same, unless a slot already holds the id. */
    void onHidDeviceAdded (int deviceId);
    /** USB removal: releases every slot with the id (transmitters behind receivers aside);
        while a console holds a slot, arrival runs again for every present device. */
    void onHidDeviceRemoved (int deviceId);
    /** Releases the slots of newly excluded ids (devices under update aside). */
    void onExcludedIdsChanged (const std::vector<int>& ids);
    /** On resume: arrival for every present device without a slot, then every device still
        marked as updating is re-attached. */
    void onSuspendedChanged (bool isSuspended);
    void onDeviceIntakePausedChanged (bool isPaused);
    /** The firmware updater starts work on its device: the device is marked as updating
        (its removal is then ignored) and detached. */
    void onFirmwareUpdateBegins();
    /** The updater finished: the device under update is re-attached. */
    void onFirmwareUpdateEnds();

    /** The model factory: fills a slot whose key has just been written. False only when the
        device has no HID record; the key then stays until the device's removal. */
    bool createDeviceModel (BaseSessionInfo& record);
    /** Undoes createDeviceModel and frees the slot. */
    void releaseSlot (BaseSessionInfo& record);

    /** A video console was found: unless it is a simulator, a console whose software is
        older than the lowest supported version is announced with updateRequired, one newer
        than the highest with deviceListChanged, and neither gets a slot. Otherwise the first
        free slot becomes {key, 32}: the discovery record's facts, a Quenlor device object
        with the key as its id, bound to the slot's mirror, then deviceListChanged. */
    void onQuenlorFound (int key);
    /** The console stopped answering: its slot, if any, is unbound and freed and its object
        deleted; deviceListChanged either way. */
    void onQuenlorLost (int key);
    /** A known console's reply changed: its slot's name follows the record's. */
    void onQuenlorUpdated (int key);

    /** Sets the connected slots' device ids to -1 (s true) or back to their keys' ids, then
        `suspended` to s. Video consoles keep their keys. */
    void applySuspendRule (bool s);

    void timerCallback (int timerId) override;

    /** The Talvo USB's and the KV1 5th Gen's return from a firmware update: when the slot's
        id (for the KV1 5th Gen, its id under product code 0x4C) is marked, the mark is taken
        and the model's settings go back to their factory state. True when the first input
        device's level must go back to its factory value too. */
    bool applyResetAfterUpdate (const BaseSessionInfo& record, CommsTargeteable& model);
    static constexpr float factoryInputLevelDb = 24.0f;
    static constexpr std::uint16_t kv1FifthGenFirstProductId = 0x4C;

    BaseSessionInfo* findSlot (UID key) noexcept;
    const BaseSessionInfo* findSlot (UID key) const noexcept;
    /** The first slot whose key has this id, transmitters behind a receiver aside. */
    BaseSessionInfo* findSlotWithId (int deviceId) noexcept;

    /** A receiver's transmitter entry, as findReceiverTransmitter finds it; null for none. */
    WirelessTxThruDevice* findTransmitterEntry (int receiverId, bool second) const;
    /** The entry behind a key of kind 22 or 23; null for every other kind. */
    WirelessTxThruDevice* findTransmitterEntry (UID key) const;
    /** The receiver model's two entries report their presence to setTransmitterPresent from
        now on, once at once; the slots they fill are not announced with deviceListChanged. */
    void watchTransmitters (BaseSessionInfo& receiver);
    /** Undoes watchTransmitters and releases the receiver's transmitter slots, those whose
        settings are being applied included. */
    void releaseTransmitters (BaseSessionInfo& receiver);
    /** A transmitter slot's record and high-pass value leave their entry. */
    void unbindTransmitterSlot (BaseSessionInfo& record);

    //==============================================================================
    HidDevices& hidDevices;
    /** HID ids the session itself took out of service; their removal is ignored. */
    std::vector<int> updatingDeviceIds;
    std::vector<int> resetAfterUpdateIds;
    /** Transmitter keys whose settings were written to their entries and that the sweep has
        not yet confirmed or given up; a key may appear more than once. */
    std::vector<UID> applyingTransmitters;
    /** Per slot: a receiver's watches on its two transmitter entries. */
    std::array<std::vector<sigslot::scoped_connection>, slotCount> transmitterWatches;
    /** While true, filling or releasing a slot announces nothing. */
    bool suppressListNotifications = false;
    std::vector<juce::int64> firstPresentMs;
    FirmwareUpdater& firmwareUpdater;
    Property<bool>& appSuspended;
    std::unique_ptr<SyncMultiClient> syncClient;
    /** The last scanned volume list: the consoles' recording folders and their pad folders. */
    juce::StringArray storageVolumes;
    juce::StringArray storageVolumeLabels;
    /** The computer's drives, scanned every half second. */
    std::shared_ptr<StorageVolumes> drives;

    /** What each video console's device object is given. */
    const QuenlorDeviceSettings videoConsoleSettings;
    /** Discovery's found, lost and updated signals fill and free kind-32 slots. */
    std::unique_ptr<QuenlorDevices> quenlorDevices;
    /** Built right after the discovery list, destroyed before anything else. */
    std::unique_ptr<QuenlorFirmwareUpdater> quenlorFirmwareUpdater;

    /** The slots; built once, never moved. */
    std::unique_ptr<BaseSessionInfo[]> records;
    /** 0 to 31: per-slot reference times; 32: start of the transmitter sync sweep. */
    std::vector<juce::int64> stampMs;
    int deviceUnderUpdate = -1;

private:
    /** Timer 32: confirms the applying transmitters that are back (their records reload),
        gives up those away for too long (their slots go), and stops once none is left. */
    void transmitterSyncSweep();
    void massStorageCheck (int slotIndex);
    void scanStorageVolumes();
    void releaseVideoConsoleSlot (BaseSessionInfo& record);

    /** Runs now on the message thread, or is posted to it (guarded by the session's life). */
    void onMessageThread (std::function<void (Session&)> call);

    sigslot::scoped_connection excludedIdsConnection;
    sigslot::scoped_connection suspendedConnection;
    sigslot::scoped_connection intakePausedConnection;
    sigslot::scoped_connection updateBeginsConnection;
    sigslot::scoped_connection updateEndsConnection;
    sigslot::scoped_connection deviceAddedConnection;
    sigslot::scoped_connection deviceRemovedConnection;
    sigslot::scoped_connection appSuspendedConnection;
    std::vector<sigslot::scoped_connection> discoveryConnections;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Session)
    JUCE_DECLARE_NON_COPYABLE (Session)
};
