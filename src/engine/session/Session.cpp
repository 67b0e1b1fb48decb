#include "engine/session/Session.h"

#include "engine/session/BaseSessionInfo.h"

#include "devices/CommsTargeteable.h"
#include "devices/SyncTreeDevice.h"
#include "devices/endpoints/CaptureMixer.h"
#include "devices/endpoints/CommsInputDevice.h"
#include "devices/usbmic/TalvoUsb.h"
#include "devices/usbmic/XSeries.h"
#include "devices/wireless/WirelessCommands.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/DeviceModels.h"
#include "engine/session/StorageVolumeWatch.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/VideoConsoleOptions.h"
#include "engine/session/VideoConsoleSlots.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "transport/hid/HidRequestThread.h"
#include "transport/sync/SyncMultiClient.h"
#include "updates/firmware/FirmwareUpdater.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace
{
    template <typename T>
    bool contains (const std::vector<T>& items, const T& item)
    {
        return std::find (items.begin(), items.end(), item) != items.end();
    }

    void appendUnlessPresent (std::vector<int>& ids, int id)
    {
        if (! contains (ids, id))
            ids.push_back (id);
    }

    FirmwareVersion firmwareOf (const HidDeviceInfo& info)
    {
        return { info.versionMajor, info.versionMinor, info.versionPatch };
    }

    /** Microphones whose settings go back to their factory state once they return from an
        update of firmware below these versions. */
    bool needsResetAfterUpdate (std::uint16_t productId, FirmwareVersion firmware)
    {
        struct Row
        {
            std::uint16_t productId;
            FirmwareVersion below;
        };

        constexpr Row rows[] = {
            { 51, { 1, 0, 6 } },
            { 58, { 1, 0, 6 } },
            { 62, { 1, 0, 7 } },
            { 74, { 1, 1, 9 } },
            { 76, { 1, 1, 4 } },
            { 84, { 1, 1, 4 } },
        };

        for (auto& row : rows)
            if (row.productId == productId && firmware < row.below)
                return true;

        return false;
    }

    /** Gives a slot's model its HID id, or takes it away (-1). The slot's wireless record says
        beside it whether the unit is out of service: pages read that, never the model, whose
        id device threads read. */
    void giveModelId (BaseSessionInfo& record, CommsTargeteable& model, int id)
    {
        model.deviceId.set (id);
        record.wireless.outOfService.set (id == -1);
    }
}

//==============================================================================
Session::Session (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag)
    : Session (hid, updater, suspendedFlag, CaptureEndpointAccess {}, VideoConsoleOptions {})
{
}

Session::Session (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag,
                  const CaptureEndpointAccess& endpointAccess)
    : Session (hid, updater, suspendedFlag, endpointAccess, VideoConsoleOptions {})
{
}

Session::Session (HidDevices& hid, FirmwareUpdater& updater, Property<bool>& suspendedFlag,
                  const CaptureEndpointAccess& endpointAccess, VideoConsoleOptions videoConsoleOptions)
    : hidDevices (hid),
      firmwareUpdater (updater),
      appSuspended (suspendedFlag),
      syncClient (std::make_unique<SyncMultiClient>()),
      storage (std::make_unique<StorageVolumeWatch> (*this)),
      transmitters (std::make_unique<TransmitterSlots> (*this)),
      videoConsoles (std::make_unique<VideoConsoleSlots> (*this, std::move (videoConsoleOptions))),
      records (std::make_unique<BaseSessionInfo[]> ((size_t) slotCount)),
      deviceQueries (std::make_unique<HidRequestThread> ("Session requests"))
{
    for (int i = 0; i < slotCount; ++i)
        for (auto& input : records[(size_t) i].inputDevices)
            input = std::make_unique<CommsInputDevice> (hidDevices, endpointAccess);

    excludedIdsConnection = excludedDeviceIds.changed.connect ([this] (const std::vector<int>& ids) { onExcludedIdsChanged (ids); });
    suspendedConnection = suspended.changed.connect ([this] (bool s) { onSuspendedChanged (s); });
    intakePausedConnection = deviceIntakePaused.changed.connect ([this] (bool p) { onDeviceIntakePausedChanged (p); });

    deviceAddedConnection = hidDevices.deviceAdded.connect ([this] (int id) { onHidDeviceAdded (id); });

    // The registry announces a removal it is told of on the teller's thread; slots live on
    // the message thread.
    deviceRemovedConnection = hidDevices.deviceRemoved.connect ([this] (int id) { onMessageThread ([id] (Session& s) { s.onHidDeviceRemoved (id); }); });

    updateBeginsConnection = firmwareUpdater.stateChanged.connect ([this] (FirmwareUpdater::State) { onMessageThread ([] (Session& s) { s.onFirmwareUpdateBegins(); }); });
    updateEndsConnection = firmwareUpdater.finished.connect ([this] (FirmwareUpdater::State) { onMessageThread ([] (Session& s) { s.onFirmwareUpdateEnds(); }); });

    appSuspendedConnection = appSuspended.changed.connect ([this] (bool s) { juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), s] {
            if (auto* session = self.get())
                session->applySuspendRule (s); }); });

    juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), s = appSuspended.get()] {
        if (auto* session = self.get())
            session->applySuspendRule (s); });

    videoConsoles->watchDiscovery();
    storage->start();

    addPresentHidDevices();
}

Session::~Session()
{
    // No device question is answered from now on.
    deviceQueries->stop();

    // The updater goes first: it reads the discovery list and may still be posting steps.
    videoConsoles->stopUpdater();
    // No receiver's entry fills or frees a transmitter slot from now on.
    transmitters->stop();

    excludedIdsConnection.disconnect();
    suspendedConnection.disconnect();
    intakePausedConnection.disconnect();
    updateBeginsConnection.disconnect();
    updateEndsConnection.disconnect();
    deviceAddedConnection.disconnect();
    deviceRemovedConnection.disconnect();
    appSuspendedConnection.disconnect();
    videoConsoles->stopWatching();
    storage->stop();

    // USB transmitters go first: their models may still be switching to mass storage.
    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = records[(size_t) i];
        const auto kind = record.uid.kind;

        if (kind == DeviceKind::lumo2Transmitter || kind == DeviceKind::sarnTransmitter || kind == DeviceKind::lumoTransmitter || kind == DeviceKind::quillet || kind == DeviceKind::torvenTransmitter)
            record.setDevice (nullptr);
    }

    // Transmitter slots leave their receivers' entries while those still exist.
    for (int i = 0; i < slotCount; ++i)
        if (isTransmitterThroughReceiverKind (records[(size_t) i].uid.kind))
            transmitters->unbindSlot (records[(size_t) i]);

    // Each remaining model leaves its record's mirror before it goes, so nothing it does
    // while being destroyed reaches the record or the pages; a console, which works on the
    // slot's console-wide values and mixer records, only lets go of them.
    for (int i = 0; i < slotCount; ++i)
    {
        auto& record = records[(size_t) i];

        if (record.uid.kind == DeviceKind::videoConsole)
            videoConsoles->releaseSlot (record);
        else if (record.device != nullptr)
            if (const auto* row = findDeviceModelRow (record.uid.kind))
                row->unbind (record, *record.device);
    }

    records.reset();
    videoConsoles.reset();
}

//==============================================================================
void Session::connectDevice (UID key)
{
    if (isTransmitterThroughReceiverKind (key.kind) && transmitters->isTransmitterUpdateAvailable (key))
    {
        updateRequired (key);
        return;
    }

    auto* free = findSlot (noDeviceUID);

    if (free == nullptr)
        return;

    const bool anotherConsole = isConsoleKind (key.kind) && std::any_of (records.get(), records.get() + slotCount, [] (const BaseSessionInfo& r) { return isConsoleKind (r.uid.kind); });

    free->uid = key;

    if (! createDeviceModel (*free))
        return;

    if (! suppressListNotifications)
        deviceListChanged (key);

    if (anotherConsole)
        multipleConsolesConnected();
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
    if (suspended.get() || deviceIntakePaused.get())
        return;

    const auto info = hidDevices.getDeviceInfo (deviceId);

    if (! info.has_value())
        return;

    const auto* holder = findSlotWithId (deviceId);
    const auto key = makeDeviceUID (*info, deviceId);

    // A device under update re-enumerates while it works; its slot waits for the update's
    // end. A USB transmitter that comes back while its switch to mass storage is still
    // wanted (no drive found yet, not in its charge case) is asked once more.
    if (contains (updatingDeviceIds, deviceId))
    {
        if (holder != nullptr && isUsbTransmitterKind (key.kind) && holder->wireless.massStorageState.get() == massStorageSwitching
            && holder->wireless.statusText.get().isEmpty() && ! holder->wireless.inChargeCase.get())
            deviceQueries->post ([&devices = hidDevices, deviceId] { sendHidCommand (deviceId, devices); });

        return;
    }

    if (contains (excludedDeviceIds.get(), deviceId))
        return;

    const auto updateNeeded = updateNeedOf (deviceId);

    // The device itself must tell: the arrival starts again, from the top, with its answer.
    if (! updateNeeded.has_value())
    {
        askWhetherUpdateNeeded (deviceId, [this, deviceId] { onHidDeviceAdded (deviceId); });
        return;
    }

    if (*updateNeeded)
    {
        updateRequired (key);
        return;
    }

    const auto published = firmwareUpdater.firmwareData != nullptr ? firmwareUpdater.firmwareData->getVersionForDevice (info->productId)
                                                                   : FirmwareVersion {};

    if (const auto now = hidDevices.getDeviceInfo (deviceId))
    {
        const auto firmware = firmwareOf (*now);
        const bool oldDravik = isDravikProductId (now->productId) && firmware < FirmwareVersion { 0, 3, 0 };

        if (! oldDravik && hasFirmwareVersionRow (now->productId) && firmware < published)
            updateAvailable (key);
    }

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

void Session::onExcludedIdsChanged (const std::vector<int>& ids)
{
    for (auto id : ids)
        if (! contains (updatingDeviceIds, id))
            onHidDeviceRemoved (id);
}

void Session::onSuspendedChanged (bool isSuspended)
{
    if (isSuspended)
        return;

    for (auto id : hidDevices.getDeviceIds())
        if (findSlotWithId (id) == nullptr)
            onHidDeviceAdded (id);

    const auto updating = updatingDeviceIds;

    for (auto id : updating)
        reattachDevice (id);
}

void Session::onDeviceIntakePausedChanged (bool isPaused)
{
    if (isPaused)
        return;

    for (auto id : hidDevices.getDeviceIds())
        if (findSlotWithId (id) == nullptr)
            onHidDeviceAdded (id);
}

void Session::onFirmwareUpdateBegins()
{
    if (suspended.get())
        return;

    const auto n = firmwareUpdater.deviceId.get();

    // The updater also reports states while it has no device (a start that failed at once).
    if (n == -1)
        return;

    appendUnlessPresent (updatingDeviceIds, n);
    deviceUnderUpdate = n;

    if (const auto info = hidDevices.getDeviceInfo (n); info.has_value() && needsResetAfterUpdate (info->productId, firmwareOf (*info)))
        appendUnlessPresent (resetAfterUpdateIds, resetMarkOf (makeDeviceUID (*info, n).kind, n, info->serialNumber));

    detachDevice (n);
}

void Session::onFirmwareUpdateEnds()
{
    if (suspended.get())
        return;

    if (deviceUnderUpdate != -1)
        reattachDevice (deviceUnderUpdate);

    deviceUnderUpdate = -1;
}

void Session::detachDevice (int deviceId)
{
    auto* record = findSlotWithId (deviceId);

    if (record == nullptr)
        return;

    auto clear = [] (Property<int>& id) {
        if (id.get() != -1)
            id.set (-1);
    };

    clear (record->inputDevices[0]->deviceId);

    if (record->uid.kind == DeviceKind::ydMicro)
        clear (record->inputDevices[1]->deviceId);

    if (record->device != nullptr)
        giveModelId (*record, *record->device, -1);
}

void Session::reattachDevice (int deviceId)
{
    updatingDeviceIds.erase (std::remove (updatingDeviceIds.begin(), updatingDeviceIds.end(), deviceId), updatingDeviceIds.end());

    if (! contains (hidDevices.getDeviceIds(), deviceId))
    {
        onHidDeviceRemoved (deviceId);
        return;
    }

    const auto updateNeeded = updateNeedOf (deviceId);

    if (! updateNeeded.has_value())
    {
        askWhetherUpdateNeeded (deviceId, [this, deviceId] { reattachDevice (deviceId); });
        return;
    }

    if (*updateNeeded)
    {
        onHidDeviceRemoved (deviceId);
        onHidDeviceAdded (deviceId);
        return;
    }

    auto* record = findSlotWithId (deviceId);

    if (record == nullptr)
    {
        onHidDeviceAdded (deviceId);
        return;
    }

    record->inputDevices[0]->deviceId.set (deviceId);

    if (record->uid.kind == DeviceKind::ydMicro)
        record->inputDevices[1]->deviceId.set (deviceId);

    if (record->device != nullptr)
    {
        requestResetOnConnect (*record, *record->device);
        giveModelId (*record, *record->device, deviceId);

        // After the id, so the factory settings reach the microphone rather than being
        // overwritten by its read-out.
        if (applyResetAfterUpdate (*record, *record->device))
            record->inputDevices[0]->levelDb.set (factoryInputLevelDb);
    }

    if (const auto info = hidDevices.getDeviceInfo (deviceId))
        record->firmwareVersion = firmwareOf (*info);

    deviceListChanged (record->uid);
}

bool Session::applyResetAfterUpdate (const BaseSessionInfo& record, CommsTargeteable& model)
{
    const auto kind = record.uid.kind;

    if (kind != DeviceKind::talvoUsb && kind != DeviceKind::kv1FifthGen)
        return false;

    if (! takeResetMark (record))
        return false;

    if (auto* talvo = dynamic_cast<TalvoUsb*> (&model))
        talvo->restoreFactorySettings();

    if (auto* kv1 = dynamic_cast<KV1FifthGen*> (&model))
    {
        kv1->restoreFactorySettings();
        return true;
    }

    return false;
}

void Session::requestResetOnConnect (const BaseSessionInfo& record, CommsTargeteable& model)
{
    // The microphone resets itself when asked on its connection, so the request goes in
    // before the id that connects it.
    if (auto* x = dynamic_cast<XSeries*> (&model); x != nullptr && takeResetMark (record))
        x->resetOnConnect.set (true);
}

bool Session::takeResetMark (const BaseSessionInfo& record)
{
    const auto it = std::find (resetAfterUpdateIds.begin(), resetAfterUpdateIds.end(),
                               resetMarkOf (record.uid.kind, record.uid.id, record.serialNumber));

    if (it == resetAfterUpdateIds.end())
        return false;

    resetAfterUpdateIds.erase (it);
    return true;
}

int Session::resetMarkOf (juce::int32 kind, int deviceId, const juce::String& serialNumber)
{
    // The KV1 5th Gen may come back from its update under another product code: it is
    // known by the id it has under its first one.
    if (kind == DeviceKind::kv1FifthGen)
        return hashDeviceIdentity (getHidVendorIds().maker, kv1FifthGenFirstProductId, serialNumber);

    return deviceId;
}

std::optional<bool> Session::updateNeedOf (int deviceId) const
{
    if (const auto known = updateNeedOfRecord (deviceId, hidDevices))
        return known;

    if (const auto answer = updateAnswers.find (deviceId); answer != updateAnswers.end())
        return answer->second;

    return std::nullopt;
}

void Session::askWhetherUpdateNeeded (int deviceId, std::function<void()> then)
{
    auto& waiting = updateQuestions[deviceId];
    waiting.push_back (std::move (then));

    if (waiting.size() > 1)
        return;

    deviceQueries->request ([&devices = hidDevices, deviceId] { return askDeviceWhetherUpdateNeeded (deviceId, devices); },
                            [this, deviceId] (bool needed) {
                                auto continuations = std::move (updateQuestions[deviceId]);
                                updateQuestions.erase (deviceId);

                                // The answer holds while it is acted on; the next arrival asks again.
                                updateAnswers[deviceId] = needed;

                                for (auto& next : continuations)
                                    next();

                                updateAnswers.erase (deviceId);
                            });
}

void Session::onMessageThread (std::function<void (Session&)> call)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        call (*this);
        return;
    }

    juce::MessageManager::callAsync ([self = juce::WeakReference<Session> (this), call = std::move (call)] {
        if (auto* s = self.get())
            call (*s);
    });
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

    bool restoreInputLevel = false;

    if (const auto* row = findDeviceModelRow (kind))
    {
        auto model = row->build (*syncClient, hidDevices, record);
        requestResetOnConnect (record, *model);
        giveModelId (record, *model, deviceId);
        restoreInputLevel = applyResetAfterUpdate (record, *model);
        row->bind (record, *model);

        if (row->start != nullptr)
            row->start (*model);

        record.setDevice (std::move (model));
    }

    if (isTransmitterThroughReceiverKind (kind))
        transmitters->bindSlot (record);

    if (isReceiverKind (kind))
        transmitters->watchTransmitters (record);

    if (isConsoleKind (kind))
        storage->forgetScan();

    record.connected.set (true);

    if (isWirelessKind (kind))
    {
        record.wireless.resetStorageFields();
        record.wireless.clockSeconds.set (localClockSeconds());
    }

    // After the reset above, which is the arrival's own and no request. The PESKA
    // transmitter shows its storage without being switched.
    if (isUsbTransmitterKind (kind) && kind != DeviceKind::peskaTransmitter)
        storage->followMassStorage (record, slotIndexOf (record));

    const int inputs = kind == DeviceKind::ydMicro ? 2 : 1;

    for (int i = 0; i < inputs; ++i)
    {
        auto& input = *record.inputDevices[(size_t) i];
        input.channel.set ((juce::uint8) (kind == DeviceKind::ydMicro ? i + 1 : 0));
        input.deviceId.set (deviceId);

        if (i == 0 && restoreInputLevel)
            input.levelDb.set (factoryInputLevelDb);

        unbindEndpointVolume (record.microphone.endpointVolume[(size_t) i], input);
        bindEndpointVolume (record.microphone.endpointVolume[(size_t) i], input);
    }

    return true;
}

void Session::releaseSlot (BaseSessionInfo& record)
{
    const auto kind = record.uid.kind;

    // A video console's slot has no input devices in use and is freed by its own road.
    if (kind == DeviceKind::videoConsole)
    {
        videoConsoles->releaseSlot (record);
        return;
    }

    // Before the reset below: that is no request of a switch.
    storage->stopFollowing (slotIndexOf (record));

    // A receiver's transmitter slots go before the receiver's own.
    if (isReceiverKind (kind))
        transmitters->releaseTransmitters (record);

    if (isTransmitterThroughReceiverKind (kind))
        transmitters->unbindSlot (record);

    if (record.device != nullptr)
        if (const auto* row = findDeviceModelRow (kind))
            row->unbind (record, *record.device);

    // A console's model has let go of the record: what is reset here stays the pages' alone,
    // and the rest keeps what the console left.
    if (isConsoleKind (kind))
    {
        record.console.attached.set (false);
        record.console.transferMode.set (transferModeNone);
        record.console.mountedVolumePath.set ({});

        if (kind == DeviceKind::streamerConsole)
            record.console.outputMultiMode.set (outputMultiOff);

        storage->forgetScan();
    }
    else if (kind == DeviceKind::sarnReceiver || kind == DeviceKind::lumoReceiver)
    {
        record.wireless.inChargeCase.set (false);
        record.wireless.chargeCaseId.set ({});
    }

    record.setDevice (nullptr);
    record.wireless.outOfService.set (false);
    record.connected.set (false);

    if (isWirelessKind (kind))
        record.wireless.resetStorageFields();

    const int inputs = kind == DeviceKind::ydMicro ? 2 : 1;

    for (int i = 0; i < inputs; ++i)
    {
        auto& input = *record.inputDevices[(size_t) i];
        unbindEndpointVolume (record.microphone.endpointVolume[(size_t) i], input);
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

        // A video console is addressed by its key, not by a USB device id.
        if (! record.connected.get() || record.uid.kind == DeviceKind::videoConsole)
            continue;

        const int id = s ? -1 : record.uid.id;

        if (record.device != nullptr)
            giveModelId (record, *record.device, id);

        record.inputDevices[0]->deviceId.set (id);

        if (record.uid.kind == DeviceKind::ydMicro)
            record.inputDevices[1]->deviceId.set (id);
    }

    suspended.set (s);
}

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

std::vector<int> Session::attachedDeviceIds() const
{
    std::vector<int> ids;

    for (int i = 0; i < slotCount; ++i)
    {
        const auto& record = records[(size_t) i];

        if (record.connected.get() && ! contains (updatingDeviceIds, record.uid.id) && ! contains (ids, record.uid.id))
            ids.push_back (record.uid.id);
    }

    return ids;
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
    // A receiver's transmitters share its id but are not the device: a transmitter slot that
    // came before the receiver's would be taken out of service in its place.
    for (int i = 0; i < slotCount; ++i)
        if (records[(size_t) i].uid.id == deviceId && ! isTransmitterThroughReceiverKind (records[(size_t) i].uid.kind))
            return &records[(size_t) i];

    return nullptr;
}

//==============================================================================
namespace
{
    /** The member a path of member pointers leads to: the record itself for an empty path. */
    template <typename Record>
    Record& memberAt (Record& record)
    {
        return record;
    }

    template <auto first, auto... rest, typename Record>
    auto& memberAt (Record& record)
    {
        return memberAt<rest...> (record.*first);
    }

    /** The member `path` leads to in the slot's record, or, with no slot, the same member of a
        default kept for the program's life: built on first use and shared by every caller of
        that lookup that misses. */
    template <auto... path>
    auto& partOfSlot (BaseSessionInfo* slot)
    {
        using SlotPart = std::remove_reference_t<decltype (memberAt<path...> (std::declval<BaseSessionInfo&>()))>;

        if (slot != nullptr)
            return memberAt<path...> (*slot);

        static SlotPart defaultPart;
        return defaultPart;
    }
}

BaseSessionInfo& Session::getSlot (int index) noexcept { return records[(size_t) index]; }

const BaseSessionInfo& Session::getSlot (int index) const noexcept { return records[(size_t) index]; }

int Session::slotIndexOf (const BaseSessionInfo& record) const noexcept { return (int) (&record - records.get()); }

BaseSessionInfo& Session::findSessionInfo (UID key) { return partOfSlot<> (findSlot (key)); }

BaseSessionInfo& Session::findDeviceSessionInfo (UID key)
{
    if (auto* record = findSlot (key))
        return *record;

    // A default of its own: what a caller of findSessionInfo writes into its default stays there.
    static BaseSessionInfo defaultRecord;
    return defaultRecord;
}

BaseSessionInfo* Session::findHeldSessionInfo (UID key) noexcept
{
    return key.isDevice() ? findSlot (key) : nullptr;
}

Property<MicrophoneTypes::ChannelModeType>& Session::getYdMicroChannelModeById (UID key)
{
    return partOfSlot<&BaseSessionInfo::microphone, &MicrophoneRecord::channelMode> (findSlot (key));
}

std::array<Property<bool>, 3>& Session::getClLumo2PropertyById (UID key)
{
    return partOfSlot<&BaseSessionInfo::microphone, &MicrophoneRecord::modelFlags, &MicrophoneFlagGroups::clLumo2> (findSlot (key));
}

Property<bool>& Session::getFloatModeById (UID key)
{
    return partOfSlot<&BaseSessionInfo::microphone, &MicrophoneRecord::modelFlags, &MicrophoneFlagGroups::kv1FifthGen> (findSlot (key));
}

Property<juce::String>& Session::findSessionDeviceState (UID key) { return partOfSlot<&BaseSessionInfo::volumePath> (findSlot (key)); }

WirelessState& Session::getWirelessState (UID key) { return partOfSlot<&BaseSessionInfo::wireless> (findSlot (key)); }

ConsoleState& Session::getConsoleState (UID key) { return partOfSlot<&BaseSessionInfo::console> (findSlot (key)); }

ConsoleMixerMirror& Session::getConsoleMixer (UID key) { return partOfSlot<&BaseSessionInfo::mixer> (findSlot (key)); }

StreamerMixerMirror& Session::getMiscSystem (UID key) { return partOfSlot<&BaseSessionInfo::streamer> (findSlot (key)); }
