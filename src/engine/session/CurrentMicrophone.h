#pragma once

#include "engine/session/CurrentSlotRecord.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/MicrophoneRecord.h"

/** Where the microphone side of a slot lives: the microphone record of the slot holding the
    key, or the microphones' own default record while none does. */
struct MicrophoneSlotPart
{
    using Handle = MicrophoneHandle;
    using Record = MicrophoneRecord;

    static MicrophoneRecord& homeOf (const MicrophoneHandle& records, DeviceUID key) { return records.recordOf (key); }
    static MicrophoneRecord* heldOf (const MicrophoneHandle& records, DeviceUID key) { return records.heldRecordOf (key); }
};

extern template class CurrentSlotRecord<MicrophoneSlotPart>;

/** The microphone a page or window shows (CurrentSlotRecord): state() for reading and
    following, held() for writing, slotRecord() for the record's own events (the save
    request). */
class CurrentMicrophone : public CurrentSlotRecord<MicrophoneSlotPart>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};
