#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <vector>

struct BaseSessionInfo;
class WirelessTxThruDevice;

// The join between the slot record of a transmitter seen through a receiver (kinds 22 and 23)
// and the receiver's entry for that transmitter. The record is the one home of what the
// transmitter reports: the entry's members refer to the record's, the entry's value handed
// over first. Three settings are the user's to change on the record: the recording mode, the
// button mode and the recording format. They are not passed on at once, so the record keeps
// its own value of each beside the entry's: the record goes into the session's pending list
// while it differs from the entry, and the session's apply step writes them to the entry (and
// so to the transmitter) together.

using TransmitterKeys = std::vector<DeviceUID>;

/** Loads the entry into the record, makes the entry's reported values (the high-pass filter
    among them) refer to the record's, and watches the three user settings: a change queues
    the record's key in `pending` while the record differs from the entry, or takes it out
    once they agree again; nothing is queued while the key is in `applying` or the entry is
    busy. The entry's recording mode, button mode and recording format follow into the record,
    never back. `pending` and `applying` are the session's and outlive the binding. */
void bindTransmitterMirror (BaseSessionInfo& record, WirelessTxThruDevice& entry,
                            Property<TransmitterKeys>& pending, const TransmitterKeys& applying);

/** Undoes every join and watch of bindTransmitterMirror and nothing else: the entry's members
    stop referring and keep the record's values; the pages' current records refer to the
    record's members, and move to the defaults once the slot is freed. */
void unbindTransmitterMirror (BaseSessionInfo& record, WirelessTxThruDevice& entry);

/** Whether the record's recording mode, button mode (not compared for the SARN family, whose
    button mode is written at once) and recording format are the entry's. */
bool transmitterRecordsEqual (const BaseSessionInfo& record, const WirelessTxThruDevice& entry);

/** Copies the entry's values into the record, each only where it differs: the user's
    unapplied settings give way to the transmitter's. */
void loadTransmitterRecord (BaseSessionInfo& record, const WirelessTxThruDevice& entry);
