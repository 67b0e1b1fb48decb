#pragma once

#include "core/DeviceUID.h"

#include <functional>
#include <optional>

class DevicePresence;
class Session;
class TransmitterSlots;
struct BaseSessionInfo;
struct WirelessState;

/** What the wireless pages, pop-overs and panels need of the session: a unit's records by its
    key, the transmitters behind the receivers, which devices are connected, and the question
    whether a unit must be updated before it is used. The pages keep the key they follow; a
    key no slot holds gives the session's shared default records.

    Cheap to copy; the session outlives every copy. Message thread only. */
class WirelessHandle
{
public:
    explicit WirelessHandle (Session& session) noexcept;

    WirelessState& stateOf (DeviceUID key) const;
    /** The slot holding the key, or the session's shared default record. */
    BaseSessionInfo& recordOf (DeviceUID key) const;
    /** The slot holding a device under the key, or null (the no-device key included). */
    BaseSessionInfo* heldRecordOf (DeviceUID key) const noexcept;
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
