#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"

/** The wireless unit a page shows, as one record that holds no values of its own: each of
    its members refers to the same member of the record of the slot holding the key (the
    session's shared default record while no slot does), so a page binds to it once and follows
    whichever unit the key names without unbinding anything.

    It refers again when the key changes, before any ordinary slot of the key's changed signal
    runs (so such a slot already reads the new unit's values), and when the session fills or
    releases the slot of the key. Where the new record's value differs from the one shown, the
    member announces it as a change. While it moves from one record to the next it writes to
    neither: held() is null until it is done.

    The key and the session outlive it. Message thread only. */
class CurrentWireless
{
public:
    CurrentWireless (WirelessHandle records, Property<DeviceUID>& key);
    ~CurrentWireless();

    /** For reading and following: the key's unit, or the shared defaults. */
    WirelessState& state() noexcept { return current; }
    const WirelessState& state() const noexcept { return current; }

    /** For writing: the record while a slot holds a device under the key, else null (a key the
        session does not hold is written nothing). */
    WirelessState* held() noexcept;

    /** The wireless record of the slot holding a device under the key, or null: for what
        the current record does not carry (the record's own signals). */
    WirelessState* slotState() const noexcept;

private:
    void follow();

    WirelessHandle records;
    Property<DeviceUID>& key;
    WirelessState current;
    /** The record the members refer to; null while they move. */
    WirelessState* home = nullptr;
    sigslot::scoped_connection keyConnection, presenceConnection;

    JUCE_DECLARE_NON_COPYABLE (CurrentWireless)
};
