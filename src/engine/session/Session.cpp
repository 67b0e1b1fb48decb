#include "engine/session/Session.h"

#include "devices/CommsTargeteable.h"
#include "devices/SyncTreeDevice.h"
#include "devices/endpoints/CommsInputDevice.h"
#include "transport/hid/HidDevices.h"
#include "transport/sync/SyncMultiClient.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "videoconsole/model/QuenlorInfo.h"

#include <algorithm>

namespace
{
    bool contains (const std::vector<int>& ids, int id)
    {
        return std::find (ids.begin(), ids.end(), id) != ids.end();
    }
}

//==============================================================================
Session::Session (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag,
                  CaptureEndpointAccess endpointAccess)
    : hidDevices (hid),
      firmwareUpdater (updater),
      appSuspended (suspendedFlag),
      syncClient (std::make_unique<SyncMultiClient>()),
      records (std::make_unique<BaseSessionInfo[]> ((size_t) slotCount))
{
    firstPresentMs.assign ((size_t) slotCount, 0);
    stampMs.assign ((size_t) slotCount + 1, 0);

    for (int i = 0; i < slotCount; ++i)
        for (auto& input : records[(size_t) i].inputDevices)
            input = std::make_unique<CommsInputDevice> (hidDevices, endpointAccess);

    deviceAddedConnection = hidDevices.deviceAdded.connect ([this] (int id) { onHidDeviceAdded (id); });

    deviceRemovedConnection = hidDevices.deviceRemoved.connect ([this] (int id) {
        // The registry announces a removal it is told of on the teller's thread; slots live on
        // the message thread.
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            onHidDeviceRemoved (id);
            return;
        }

        juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), id]
        {
            if (auto* s = self.get())
                s->onHidDeviceRemoved (id);
        }); });

    appSuspendedConnection = appSuspended.changed.connect ([this] (bool s) { juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), s] {
            if (auto* session = self.get())
                session->applySuspendRule (s); }); });

    juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), s = appSuspended.get()] {
        if (auto* session = self.get())
            session->applySuspendRule (s); });

    startTimer (volumeScanTimerId, timerPeriodMs);

    addPresentHidDevices();
}

Session::~Session()
{
    deviceAddedConnection.disconnect();
    deviceRemovedConnection.disconnect();
    appSuspendedConnection.disconnect();

    stopTimer (volumeScanTimerId);
    stopTimer (transmitterSweepTimerId);

    for (int i = 0; i < slotCount; ++i)
        stopTimer (i);

    // USB transmitters go first: their models may still be switching to mass storage.
    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = records[(size_t) i];
        const auto kind = record.uid.kind;

        if (kind == DeviceKind::lumo2Transmitter || kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter || kind == DeviceKind::quillet || kind == DeviceKind::torvenTransmitter)
            record.setDevice (nullptr);
    }

    records.reset();
}

//==============================================================================
void Session::connectDevice (UID key)
{
    // A transmitter behind a receiver whose own firmware needs updating is held back here
    // once transmitter slots come.

    auto* free = findSlot (noDeviceUID);

    if (free == nullptr)
        return;

    free->uid = key;

    if (createDeviceModel (*free) && ! suppressListNotifications)
        deviceListChanged (key);
}

void Session::removeDevice (UID key)
{
    auto* record = findSlot (key);

    if (record == nullptr)
        return;

    releaseSlot (*record);

    if (! suppressListNotifications)
        deviceListChanged (key);
}

void Session::addPresentHidDevices()
{
    for (auto id : hidDevices.getDeviceIds())
        onHidDeviceAdded (id);
}

//==============================================================================
void Session::onHidDeviceAdded (int deviceId)
{
    if (suspended.get())
        return;

    const auto info = hidDevices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return;

    const auto* holder = findSlotWithId (deviceId);
    const auto key = makeDeviceUID (*info, deviceId);

    // The firmware gate (devices under update, excluded ids, devices that must be updated
    // first, newer published firmware) stands here, between the key and the slot.

    if (holder == nullptr)
        connectDevice (key);
}

void Session::onHidDeviceRemoved (int deviceId)
{
    if (contains (updatingDeviceIds, deviceId))
        return;

    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = records[(size_t) i];
        const auto key = record.uid;

        if (isTransmitterThroughReceiverKind (key.kind))
            continue;

        if (key.id == deviceId)
            removeDevice (key);

        // A console's re-enumeration can hide a device that arrived meanwhile; arrival skips
        // every id that already holds a slot.
        if (isConsoleKind (key.kind))
            addPresentHidDevices();
    }
}

//==============================================================================
bool Session::createDeviceModel (BaseSessionInfo& record)
{
    const auto n = record.uid.id;
    const auto kind = record.uid.kind;
    const auto info = hidDevices.getDeviceInfo (n);

    if (! info.has_value())
        return false;

    record.name.set (info->name);
    record.serialNumber = info->serialNumber;
    record.firmwareVersion = { info->versionMajor, info->versionMinor, info->versionPatch };

    record.setDevice (nullptr);

    const int deviceId = appSuspended.get() ? -1 : n;

    // The device models of each kind are built here, given deviceId and bound to the
    // record's groups, once the model factory comes.

    record.connected.set (true);

    if (isWirelessKind (kind))
    {
        record.wireless.resetStorageFields();
        record.wireless.clockSeconds.set (localClockSeconds());
    }

    const int inputs = kind == DeviceKind::ydMicro ? 2 : 1;

    for (int i = 0; i < inputs; ++i)
    {
        auto& input = *record.inputDevices[(size_t) i];
        input.channel.set ((juce::uint8) (kind == DeviceKind::ydMicro ? i + 1 : 0));
        input.deviceId.set (deviceId);

        unbindEndpointVolume (record.endpointVolume[(size_t) i], input);
        bindEndpointVolume (record.endpointVolume[(size_t) i], input);
    }

    return true;
}

void Session::releaseSlot (BaseSessionInfo& record)
{
    const auto kind = record.uid.kind;

    // The model's bindings are undone here, kind by kind, once the model factory comes; a
    // receiver's transmitter slots are released before the receiver's own.

    if (isConsoleKind (kind))
    {
        storageVolumeLabels.removeString (record.console.padsFolder.get());
        record.console.attached.set (false);
        record.console.transferMode.set (transferModeNone);
        record.console.padsFolder.set ({});

        if (kind == DeviceKind::streamerConsole)
            record.console.outputMultiMode.set (outputMultiOff);

        storageVolumes.clear();
        storageVolumeLabels.clear();
    }
    else if (kind == DeviceKind::sarnReceiver || kind == DeviceKind::lumoReceiver)
    {
        record.wireless.inChargeCase.set (false);
        record.wireless.chargeCaseId.set ({});
    }

    record.setDevice (nullptr);
    record.connected.set (false);

    if (isWirelessKind (kind))
        record.wireless.resetStorageFields();

    const int inputs = kind == DeviceKind::ydMicro ? 2 : 1;

    for (int i = 0; i < inputs; ++i)
    {
        auto& input = *record.inputDevices[(size_t) i];
        unbindEndpointVolume (record.endpointVolume[(size_t) i], input);
        input.deviceId.set (-1);
    }

    record.uid = noDeviceUID;
}

//==============================================================================
void Session::applySuspendRule (bool s)
{
    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = records[(size_t) i];

        if (! record.connected.get())
            continue;

        const int id = s ? -1 : record.uid.id;

        if (record.device != nullptr)
            record.device->deviceId.set (id);

        record.inputDevices[0]->deviceId.set (id);

        if (record.uid.kind == DeviceKind::ydMicro)
            record.inputDevices[1]->deviceId.set (id);
    }

    suspended.set (s);
}

void Session::timerCallback (int timerId)
{
    if (timerId == transmitterSweepTimerId)
        transmitterSyncSweep();
    else
        massStorageCheck (timerId);

    if (timerId == volumeScanTimerId)
        scanStorageVolumes();
}

// The three timed tasks come with transmitters behind receivers (the sweep), the mass-storage
// switch of USB transmitters (the per-slot check, which ignores an index that names no slot,
// so the scan's timer passes through it harmlessly) and storage volumes (the scan). Until
// then nothing starts timers 0 to 32.
void Session::transmitterSyncSweep() {}

void Session::massStorageCheck (int) {}

void Session::scanStorageVolumes() {}

//==============================================================================
std::vector<Session::UID> Session::getConnectedDeviceUIDs() const
{
    std::vector<UID> keys;

    for (int i = 0; i < slotCount; ++i)
        if (records[(size_t) i].connected.get())
            keys.push_back (records[(size_t) i].uid);

    std::sort (keys.begin(), keys.end());
    return keys;
}

int Session::getConnectedDeviceCount() const
{
    int count = 0;

    for (int i = 0; i < slotCount; ++i)
        if (records[(size_t) i].connected.get())
            ++count;

    return count;
}

bool Session::isDeviceUpdating (int deviceId) const
{
    return contains (updatingDeviceIds, deviceId);
}

bool Session::isDeviceConnected (UID key) const
{
    const auto* record = findSlot (key);

    if (record == nullptr)
        return false;

    auto answers = [] (const CommsInputDevice& input) { return input.deviceId.get() != -1 && input.isOpen(); };

    if (! answers (*record->inputDevices[0]))
        return false;

    if (key.kind == DeviceKind::ydMicro && ! answers (*record->inputDevices[1]))
        return false;

    if (isConsoleKind (key.kind))
    {
        const auto* console = dynamic_cast<const SyncTreeDevice*> (record->device.get());
        return console != nullptr && console->synchronised.get();
    }

    return true;
}

//==============================================================================
BaseSessionInfo* Session::findSlot (UID key) noexcept
{
    for (int i = 0; i < slotCount; ++i)
        if (records[(size_t) i].uid.id == key.id && records[(size_t) i].uid.kind == key.kind)
            return &records[(size_t) i];

    return nullptr;
}

const BaseSessionInfo* Session::findSlot (UID key) const noexcept
{
    return const_cast<Session*> (this)->findSlot (key);
}

BaseSessionInfo* Session::findSlotWithId (int deviceId) noexcept
{
    for (int i = 0; i < slotCount; ++i)
        if (records[(size_t) i].uid.id == deviceId)
            return &records[(size_t) i];

    return nullptr;
}

BaseSessionInfo& Session::findSessionInfo (UID key)
{
    if (auto* record = findSlot (key))
        return *record;

    // One per process, built on first use and shared by every caller that misses; likewise
    // the defaults of the lookups below.
    static BaseSessionInfo defaultRecord;
    return defaultRecord;
}

BaseSessionInfo& Session::findDeviceSessionInfo (UID key)
{
    if (auto* record = findSlot (key))
        return *record;

    static BaseSessionInfo defaultRecord;
    return defaultRecord;
}

Property<juce::String>& Session::findSessionDeviceState (UID key)
{
    if (auto* record = findSlot (key))
        return record->volumePath;

    static Property<juce::String> defaultPath;
    return defaultPath;
}

WirelessState& Session::getWirelessState (UID key)
{
    if (auto* record = findSlot (key))
        return record->wireless;

    static WirelessState defaultGroup;
    return defaultGroup;
}

ConsoleState& Session::getConsoleState (UID key)
{
    if (auto* record = findSlot (key))
        return record->console;

    static ConsoleState defaultGroup;
    return defaultGroup;
}

ConsoleMixerMirror& Session::getConsoleMixer (UID key)
{
    if (auto* record = findSlot (key))
        return record->mixer;

    static ConsoleMixerMirror defaultGroup;
    return defaultGroup;
}

StreamerMixerMirror& Session::getMiscSystem (UID key)
{
    if (auto* record = findSlot (key))
        return record->streamer;

    static StreamerMixerMirror defaultGroup;
    return defaultGroup;
}

QuenlorInfo& Session::findQuenlorInfo (UID key)
{
    if (auto* record = findSlot (key))
        return *record->video.quenlorInfo;

    static QuenlorInfo defaultModel;
    return defaultModel;
}
