#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <functional>
#include <optional>

class DevicePresence;
class Session;
class TransmitterSlots;
struct SlotIdentity;
struct WirelessState;
enum HighPassFiltrable : int;

/** What the wireless pages, pop-overs and panels need of the session: a unit's wireless record
    and identity by its key, the receiver's input filter, the transmitters behind the receivers,
    which devices are connected, and the question whether a unit must be updated before it is
    used. The pages keep the key they follow and reach the record through a CurrentWireless
    on it; a key no slot holds gives the session's shared default records; writers ask for the
    held one.

    Cheap to copy; the session outlives every copy. Message thread only. */
class WirelessHandle
{
public:
    explicit WirelessHandle (Session& session) noexcept;

    WirelessState& stateOf (DeviceUID key) const;
    /** The wireless record of the slot holding a device under the key, or null (the no-device
        key included). */
    WirelessState* heldStateOf (DeviceUID key) const noexcept;
    /** Who the slot holding the key is (the shared default record's identity while none does). */
    SlotIdentity& identityOf (DeviceUID key) const;
    /** The input filter of the slot holding a device under the key (the SARN receiver's), or
        null: it sits with the slot's input side, beside its wireless record. */
    Property<HighPassFiltrable>* heldHighPassOf (DeviceUID key) const noexcept;
    /** Whether a slot holds a device under exactly this key. */
    bool holds (DeviceUID key) const;

    TransmitterSlots& transmitters() const noexcept;
    DevicePresence& presence() const noexcept;

    /** Whether the device must be updated before use; nothing while it has not been asked. */
    std::optional<bool> updateNeedOf (int deviceId) const;
    /** Asks the device off the message thread; `then` runs on it once the answer is in. */
    void askWhetherUpdateNeeded (int deviceId, std::function<void()> then) const;

private:
    Session* session;
};
