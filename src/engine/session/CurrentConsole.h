#pragma once

#include "engine/session/ConsoleHandle.h"
#include "engine/session/CurrentSlotRecord.h"
#include "model/ConsoleState.h"

/** Where the console side of a slot lives: the console record of the slot holding the key, or
    the session's shared default one while none does. */
struct ConsoleSlotPart
{
    using Handle = ConsoleHandle;
    using Record = ConsoleState;

    static ConsoleState& homeOf (const ConsoleHandle& records, DeviceUID key) { return records.stateOf (key); }
    static ConsoleState* heldOf (const ConsoleHandle& records, DeviceUID key) { return records.heldStateOf (key); }
};

extern template class CurrentSlotRecord<ConsoleSlotPart>;

/** The console the window's console pages show (CurrentSlotRecord), one for the window, on the
    engine's selected device: state() for reading and following, held() for writing. What the
    record does not carry (the console's mixer, its product and firmware) a page takes again
    on `moved`, through its ConsoleHandle and the key (followedKey()) as they are then.

    Included by the pages' sources only: their headers name it by a forward declaration. */
class CurrentConsole : public CurrentSlotRecord<ConsoleSlotPart>
{
public:
    using CurrentSlotRecord::CurrentSlotRecord;
};
