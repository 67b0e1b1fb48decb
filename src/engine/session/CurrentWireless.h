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

    static WirelessState& homeOf (const WirelessHandle& records, DeviceUID key) { return records.stateOf (key); }
    static WirelessState* heldOf (const WirelessHandle& records, DeviceUID key) { return records.heldStateOf (key); }
};

extern template class CurrentSlotRecord<WirelessSlotPart>;

/** The wireless unit a page shows (CurrentSlotRecord): state() for reading and following,
    held() for writing, slotRecord() for the record's own signals. What the record does not
    carry (the unit's model, its input side) the page asks of its WirelessHandle. */
class CurrentWireless : public CurrentSlotRecord<WirelessSlotPart>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};
