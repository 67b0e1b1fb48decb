#pragma once

#include "engine/session/CurrentSlotRecord.h"
#include "engine/session/WirelessHandle.h"
#include "engine/session/WirelessState.h"

/** Where the wireless side of a slot lives: its wireless record, or the session's shared
    default one while no slot holds the key. */
struct WirelessSlotPart
{
    using Handle = WirelessHandle;
    using Record = WirelessState;
    using Home = WirelessState;

    static WirelessState& homeOf (const WirelessHandle& records, DeviceUID key) { return records.stateOf (key); }
    static WirelessState& partOf (BaseSessionInfo& slot) noexcept;
    static auto membersOf (WirelessState& state) { return WirelessState::membersOf (state); }
};

extern template class CurrentSlotRecord<WirelessSlotPart>;

/** The wireless unit a page shows (CurrentSlotRecord): state() for reading and following,
    held() for writing, slot() for what the record does not carry (the unit's model, its
    input side). */
class CurrentWireless : public CurrentSlotRecord<WirelessSlotPart>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};
