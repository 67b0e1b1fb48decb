#include "engine/session/TransmitterSlots.h"

#include "devices/wireless/WirelessRxDevice.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterMirror.h"
#include "transport/hid/HidDevices.h"

#include <algorithm>

TransmitterSlots::TransmitterSlots (Session& s)
    : session (s),
      transmitterWatches ((size_t) Session::slotCount)
{
}

TransmitterSlots::~TransmitterSlots()
{
    stop();
}

void TransmitterSlots::stop()
{
    for (auto& watches : transmitterWatches)
        watches.clear();

    stopTimer();
}

bool TransmitterSlots::isApplying (UID key) const
{
    return std::find (applyingTransmitters.begin(), applyingTransmitters.end(), key) != applyingTransmitters.end();
}

//==============================================================================
WirelessTxThruDevice* TransmitterSlots::findTransmitterEntry (int receiverId, bool second) const
{
    for (int i = 0; i < Session::slotCount; ++i)
    {
        const auto& record = session.getSlot (i);

        if (record.uid.id != receiverId || ! isReceiverKind (record.uid.kind))
            continue;

        auto* receiver = dynamic_cast<WirelessRxDevice*> (record.device.get());

        if (receiver == nullptr)
            return nullptr;

        return second ? receiver->secondTransmitter.get() : receiver->firstTransmitter.get();
    }

    return nullptr;
}

WirelessTxThruDevice* TransmitterSlots::findTransmitterEntry (UID key) const
{
    if (! isTransmitterThroughReceiverKind (key.kind))
        return nullptr;

    return findTransmitterEntry (key.id, key.kind == DeviceKind::secondTransmitterThroughReceiver);
}

std::optional<TransmitterSlots::TransmitterRecord> TransmitterSlots::findReceiverTransmitter (int receiverId, bool second) const
{
    const auto* entry = findTransmitterEntry (receiverId, second);

    if (entry == nullptr)
        return std::nullopt;

    return TransmitterRecord { entry->connected.get(), entry->productId.get(), entry->firmwareVersion.get() };
}

bool TransmitterSlots::isTransmitterUpdateAvailable (UID key) const
{
    const auto* entry = findTransmitterEntry (key);

    if (entry == nullptr || ! session.hidDevices.getDeviceInfo (key.id).has_value() || ! entry->connected.get())
        return false;

    // The table names these transmitters; every other one is checked as a LUMO II.
    const auto code = entry->productId.get();
    const std::vector<int> named { 61, 68, 86, 95, 99, 105 };
    const auto tableCode = std::find (named.begin(), named.end(), (int) code) != named.end() ? code : (std::uint16_t) 45;

    for (const auto& row : getFirmwareVersionTable())
        if (row.productId == tableCode)
            return entry->firmwareVersion.get() < row.requiredVersion;

    return false;
}

bool TransmitterSlots::isTransmitterUpdateWaiting (UID receiver) const
{
    return isReceiverKind (receiver.kind)
        && (isTransmitterUpdateAvailable ({ receiver.id, DeviceKind::firstTransmitterThroughReceiver })
            || isTransmitterUpdateAvailable ({ receiver.id, DeviceKind::secondTransmitterThroughReceiver }));
}

void TransmitterSlots::setTransmitterPresent (bool present, int receiverId, bool second)
{
    const UID key { receiverId, second ? DeviceKind::secondTransmitterThroughReceiver : DeviceKind::firstTransmitterThroughReceiver };

    // A transmitter drops out of radio contact while it restarts with new settings: the
    // sweep decides about it then.
    if (session.hidDevices.getDeviceInfo (receiverId).has_value() && isApplying (key))
        return;

    if (present)
    {
        session.connectDevice (key);
        transmitterAdded (key);
    }
    else
    {
        session.removeDevice (key);
        transmitterRemoved (key);
    }

    refreshPendingTransmitters();
}

//==============================================================================
void TransmitterSlots::bindSlot (BaseSessionInfo& record)
{
    // A transmitter behind a receiver has no model of its own: its slot mirrors the entry.
    if (auto* entry = findTransmitterEntry (record.uid))
    {
        bindTransmitterMirror (record, *entry, pendingTransmitters, applyingTransmitters);
        record.serialNumber = entry->serialText.get();
        record.firmwareVersion = entry->firmwareVersion.get();
    }
}

void TransmitterSlots::unbindSlot (BaseSessionInfo& record)
{
    if (auto* entry = findTransmitterEntry (record.uid))
    {
        unbindTransmitterMirror (record, *entry);
    }
}

void TransmitterSlots::watchTransmitters (BaseSessionInfo& receiver)
{
    auto& watches = transmitterWatches[(size_t) session.slotIndexOf (receiver)];
    watches.clear();

    auto* model = dynamic_cast<WirelessRxDevice*> (receiver.device.get());

    if (model == nullptr)
        return;

    const juce::ScopedValueSetter<bool> quiet (session.suppressListNotifications, true);
    const auto receiverId = receiver.uid.id;

    for (const bool second : { false, true })
    {
        auto& presence = (second ? model->secondTransmitter : model->firstTransmitter)->connected;
        watches.emplace_back (presence.changed.connect ([this, receiverId, second] (bool present) {
            setTransmitterPresent (present, receiverId, second);
        }));
        setTransmitterPresent (presence.get(), receiverId, second);
    }
}

void TransmitterSlots::releaseTransmitters (BaseSessionInfo& receiver)
{
    transmitterWatches[(size_t) session.slotIndexOf (receiver)].clear();

    // The entries go with the receiver's model, so its transmitter slots must go now, even
    // one whose settings are being applied: the presence rule would keep that slot bound to
    // an entry about to be deleted (the receiver's id excluded while it is still plugged in).
    applyingTransmitters.erase (std::remove_if (applyingTransmitters.begin(), applyingTransmitters.end(),
                                                [id = receiver.uid.id] (const UID& k) { return k.id == id; }),
                                applyingTransmitters.end());

    const juce::ScopedValueSetter<bool> quiet (session.suppressListNotifications, true);
    setTransmitterPresent (false, receiver.uid.id, false);
    setTransmitterPresent (false, receiver.uid.id, true);
}

//==============================================================================
bool TransmitterSlots::isTransmitterPresent (UID key) const
{
    const auto* entry = findTransmitterEntry (key);
    return entry != nullptr && entry->connected.get();
}

std::uint16_t TransmitterSlots::transmitterProductCode (UID key) const
{
    return isTransmitterPresent (key) ? findTransmitterEntry (key)->productId.get() : (std::uint16_t) 0;
}

FirmwareVersion TransmitterSlots::transmitterFirmwareVersion (UID key) const
{
    return isTransmitterPresent (key) ? findTransmitterEntry (key)->firmwareVersion.get() : FirmwareVersion { 0, 0, 0 };
}

void TransmitterSlots::refreshPendingTransmitters()
{
    std::vector<UID> keys;

    for (int i = 0; i < Session::slotCount; ++i)
    {
        auto& record = session.getSlot (i);

        if (! record.connected.get() || ! isTransmitterThroughReceiverKind (record.uid.kind))
            continue;

        if (const auto* entry = findTransmitterEntry (record.uid); entry != nullptr && ! transmitterRecordsEqual (record, *entry))
            keys.push_back (record.uid);
    }

    pendingTransmitters.set (keys);
}

void TransmitterSlots::syncTransmitterRecords (std::vector<UID> keys)
{
    const auto list = keys.empty() ? pendingTransmitters.get() : std::move (keys);

    for (const auto& key : list)
    {
        auto* record = session.findSlot (key);

        if (record == nullptr || ! record->connected.get() || ! isTransmitterThroughReceiverKind (key.kind))
            continue;

        auto* entry = findTransmitterEntry (key);

        if (entry == nullptr || transmitterRecordsEqual (*record, *entry))
            continue;

        // Listed first, so the echoes of the writes below are not taken for the user's edits.
        applyingTransmitters.push_back (key);

        // The two modes are sent even when the entry holds them already: the receiver passes
        // on only what it is told.
        auto& w = record->wireless;
        entry->WirelessRecMode::mode.forceSet (w.recordingMode.get());
        entry->WirelessButtonMode::mode.forceSet (w.buttonMode.get());
        entry->brightness.set (w.ledBrightness.get());
        entry->recordingFormat.set (w.recordingFormat.get());
    }

    if (applyingTransmitters.empty())
        return;

    for (const auto& key : applyingTransmitters)
        if (auto* entry = findTransmitterEntry (key))
            entry->haltRequested.set (true);

    sweepStartMs = transmitterClock();
    startTimer (sweepPeriodMs);
}

void TransmitterSlots::refreshTransmitterRecords()
{
    const auto keys = pendingTransmitters.get();

    for (const auto& key : keys)
    {
        auto* record = session.findSlot (key);

        if (record == nullptr || ! record->connected.get() || ! isTransmitterThroughReceiverKind (key.kind))
            continue;

        if (const auto* entry = findTransmitterEntry (key))
            loadTransmitterRecord (*record, *entry);
    }

    pendingTransmitters.set ({});
}

//==============================================================================
void TransmitterSlots::timerCallback()
{
    const auto elapsed = transmitterClock() - sweepStartMs;

    if (elapsed <= transmitterConfirmDelayMs)
        return;

    const bool givenUp = elapsed >= transmitterGiveUpMs;
    std::vector<UID> expired;

    for (const auto& key : applyingTransmitters)
    {
        // A transmitter restarts with its new settings and is out of radio contact meanwhile.
        const auto* entry = findTransmitterEntry (key);

        if (entry != nullptr && ! givenUp && ! entry->connected.get())
            continue;

        expired.push_back (key);
    }

    for (const auto& key : expired)
    {
        if (const auto it = std::find (applyingTransmitters.begin(), applyingTransmitters.end(), key); it != applyingTransmitters.end())
            applyingTransmitters.erase (it);

        auto* entry = findTransmitterEntry (key);

        if (entry != nullptr)
            entry->haltRequested.set (false);

        if (givenUp)
        {
            if (auto* record = session.findSlot (key))
            {
                session.releaseSlot (*record);

                if (! session.suppressListNotifications)
                    session.deviceListChanged (key);
            }
        }
        else if (entry != nullptr)
        {
            // The slot, not the shared default record, when no slot holds the key.
            if (auto* record = session.findSlot (key))
                loadTransmitterRecord (*record, *entry);
        }
    }

    if (applyingTransmitters.empty())
    {
        pendingTransmitters.set ({});
        stopTimer();
    }
}
