#pragma once

#include "engine/session/ConsoleHandle.h"
#include "engine/session/CurrentSlotRecord.h"
#include "model/ConsoleState.h"
#include "transport/hid/HidDeviceInfo.h"

#include <optional>

class HidDevices;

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

/** What a console page lays itself out for and works on (CurrentConsole::heldConsole()). */
struct HeldConsole
{
    /** The registry's entry of the device a slot holds under the key; none while no slot
        holds one (no device, a device gone, a console that must be updated first). */
    std::optional<HidDeviceInfo> info;
    /** The held main or compact console's mixer records; null for every other device and
        for none: a page then shows no console's records and writes nowhere. */
    MixerRecords<19, 9>* mixer = nullptr;

    bool isMainConsole() const noexcept;
    bool isCompactConsole() const noexcept;
    /** The product the page lays out for; 0 for none. */
    int productId() const noexcept { return info.has_value() ? (int) info->productId : 0; }
};

/** The console the window's console pages show (CurrentSlotRecord), one for the window, on the
    engine's selected device. The pages follow its `moved` and lay themselves out again then
    for heldConsole(): the device a slot holds under the key, and the main or compact
    console's mixer records they show and write. The ConsoleState it refers to is for the
    pages that read the console's state (none of the console pages does yet); held() is for
    writing it.

    Included by the pages' sources only: their headers name it by a forward declaration. */
class CurrentConsole : public CurrentSlotRecord<ConsoleSlotPart>
{
public:
    CurrentConsole (ConsoleHandle handle, Property<DeviceUID>& followed);

    HeldConsole heldConsole (const HidDevices& hidDevices) const;

private:
    ConsoleHandle consoles;
};
