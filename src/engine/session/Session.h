#pragma once

#include "core/DevicePresence.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
// The consoles' mixer is an alias of a template: it cannot be declared here alone.
#include "engine/session/ConsoleGroups.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CommsTargeteable;
class FirmwareUpdater;
class HidDevices;
class HidRequestThread;
class StorageVolumeWatch;
class SyncMultiClient;
class TransmitterSlots;
class VideoConsoleSlots;
struct BaseSessionInfo;
struct CaptureEndpointAccess;
struct VideoConsoleOptions;
struct WirelessState;

/** The registry of every device the application talks to: 32 device slots, each a
    BaseSessionInfo record built once, in place, with its two capture endpoints, and the one
    synchronisation client every console model is built on.

    USB arrivals take the first free slot (a device whose id already holds a slot is left
    alone); removals free it. Pages and tiles never own devices: they look a slot up by its
    key and bind to its record. A lookup of a key no slot holds returns a process-wide default
    record (or group) instead, so callers never see null; a write to a default is seen by
    every caller that missed.

    Three parts fill and free slots of their own through the registry: the transmitters seen
    through a receiver (TransmitterSlots), the video consoles found on the network
    (VideoConsoleSlots) and the computer's drives (StorageVolumeWatch).

    While the computer sleeps (the application's suspended flag) no device is addressed: the
    connected slots' models and input devices get id -1 and arrivals are ignored; on resume
    the ids come back. The change is always posted to the message thread, so it never
    re-enters the session from inside another handler.

    Everything here runs on the message thread and takes no locks. What the session asks a
    device itself (whether a wireless unit needs an update first, the mass-storage notice to a
    transmitter) goes out from the session's own request thread: an arrival that needs the
    device's answer goes on once it has come. */
class Session : public DevicePresence
{
public:
    using UID = DeviceUID;

    static constexpr int slotCount = 32;

    /** The registry, the USB firmware updater and the application's suspended flag outlive
        the session. Devices already plugged in are taken up before the constructor returns.
        The endpoint access is the capture endpoints' way to the system (tests replace it);
        video console discovery starts with the session. */
    Session (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended);
    Session (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended,
             const CaptureEndpointAccess& endpointAccess);
    Session (HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property<bool>& appSuspended,
             const CaptureEndpointAccess& endpointAccess, VideoConsoleOptions videoConsoles);
    ~Session() override;

    //==============================================================================
    /** A device must have its firmware updated before it can be used; no slot was filled. */
    sigslot::signal_st<UID> updateRequired;
    /** A device's firmware is older than the published one; it is used all the same. */
    sigslot::signal_st<UID> updateAvailable;
    // deviceListChanged (DevicePresence): a slot was filled, released or re-attached.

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
    /** True while an arrival waits for a device's answer to whether it needs an update. */
    bool isAskingDevices() const noexcept { return ! updateQuestions.empty(); }
    /** True while that device is being asked whether it needs an update: it is neither taken
        up nor held back yet. */
    bool isAskingWhetherUpdateNeeded (int deviceId) const { return updateQuestions.count (deviceId) != 0; }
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
    /** The video consoles on the network: their discovery, their slots' mirrors, device
        objects and OSC links, and their firmware updater. */
    VideoConsoleSlots& getVideoConsoles() noexcept { return *videoConsoles; }

    /** The transmitters behind receivers: their presence, their firmware, and the user's
        settings that wait to be applied to them. */
    TransmitterSlots& getTransmitters() noexcept { return *transmitters; }

    /** The drives' scan (the computer's drives can be replaced there) and the USB
        transmitters' switch to mass storage. */
    StorageVolumeWatch& getStorageVolumeWatch() noexcept { return *storage; }

    /** Slot n, 0 to 31, in slot order. */
    BaseSessionInfo& getSlot (int index) noexcept;
    const BaseSessionInfo& getSlot (int index) const noexcept;

    /** The synchronisation client every console model and console-wide group is built on. */
    SyncMultiClient& getSyncClient() noexcept { return *syncClient; }
    HidDevices& getHidDevices() noexcept { return hidDevices; }

    /** Whether the device must be updated before use: from its record, or from its answer
        while that answer is being acted on; nothing while the device has not been asked. */
    std::optional<bool> updateNeedOf (int deviceId) const;
    /** Asks the device on the request thread; `then` runs on the message thread once it has
        answered (updateNeedOf then tells), unless the session has gone. One question per
        device at a time: a second caller waits for the same answer. */
    void askWhetherUpdateNeeded (int deviceId, std::function<void()> then);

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

    /** Sets the connected slots' device ids to -1 (s true) or back to their keys' ids, then
        `suspended` to s. Video consoles keep their keys. */
    void applySuspendRule (bool s);

    /** The Talvo USB's and the KV1 5th Gen's return from a firmware update: when the slot's
        mark (resetMarkOf) is in the list, it is taken and the model's settings go back to
        their factory state. True when the first input device's level must go back to its
        factory value too. */
    bool applyResetAfterUpdate (const BaseSessionInfo& record, CommsTargeteable& model);
    /** For an X-family microphone marked for a reset after an update: takes the mark and has
        the model ask the microphone for its reset when it connects. Before the model's id. */
    void requestResetOnConnect (const BaseSessionInfo& record, CommsTargeteable& model);
    /** Removes the record's mark; false when it had none. */
    bool takeResetMark (const BaseSessionInfo& record);
    /** The id a microphone is marked under for its reset after an update, when the update
        begins and when the model comes back alike: its device id; for the KV1 5th Gen, which
        may come back under another product code, its id under product code 0x4C. */
    static int resetMarkOf (juce::int32 kind, int deviceId, const juce::String& serialNumber);
    static constexpr float factoryInputLevelDb = 24.0f;
    static constexpr std::uint16_t kv1FifthGenFirstProductId = 0x4C;

    BaseSessionInfo* findSlot (UID key) noexcept;
    const BaseSessionInfo* findSlot (UID key) const noexcept;
    /** The first slot whose key has this id, transmitters behind a receiver aside. */
    BaseSessionInfo* findSlotWithId (int deviceId) noexcept;
    int slotIndexOf (const BaseSessionInfo& record) const noexcept;

    //==============================================================================
    HidDevices& hidDevices;
    /** HID ids the session itself took out of service; their removal is ignored. */
    std::vector<int> updatingDeviceIds;
    std::vector<int> resetAfterUpdateIds;
    /** While true, filling or releasing a slot announces nothing. */
    bool suppressListNotifications = false;
    FirmwareUpdater& firmwareUpdater;
    Property<bool>& appSuspended;
    std::unique_ptr<SyncMultiClient> syncClient;

    std::unique_ptr<StorageVolumeWatch> storage;
    std::unique_ptr<TransmitterSlots> transmitters;
    /** Its discovery is built before the slots and destroyed after them: the console objects
        in the slots use it. */
    std::unique_ptr<VideoConsoleSlots> videoConsoles;

    /** The slots; built once, never moved. */
    std::unique_ptr<BaseSessionInfo[]> records;
    int deviceUnderUpdate = -1;

    std::unique_ptr<HidRequestThread> deviceQueries;
    std::map<int, std::vector<std::function<void()>>> updateQuestions;
    std::map<int, bool> updateAnswers;

private:
    // The parts that fill and free slots of their own do it through the primitives above.
    friend class StorageVolumeWatch;
    friend class TransmitterSlots;
    friend class VideoConsoleSlots;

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

    JUCE_DECLARE_WEAK_REFERENCEABLE (Session)
    JUCE_DECLARE_NON_COPYABLE (Session)
};
