#include "engine/session/CurrentConsole.h"

#include "engine/session/CurrentSlotRecordWalks.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"

template class CurrentSlotRecord<ConsoleSlotPart>;

CurrentConsole::CurrentConsole (ConsoleHandle handle, Property<DeviceUID>& followed) : CurrentSlotRecord (handle, followed), consoles (handle) {}

bool HeldConsole::isMainConsole() const noexcept { return info.has_value() && ConsoleProductIds::isMainConsole (info->productId); }

bool HeldConsole::isCompactConsole() const noexcept { return info.has_value() && ConsoleProductIds::isCompactConsole (info->productId); }

HeldConsole CurrentConsole::heldConsole (const HidDevices& hidDevices) const
{
    const auto selected = followedKey().get();
    HeldConsole held;

    if (slotRecord() == nullptr)
        return held;

    held.info = hidDevices.getDeviceInfo (selected.id);

    if (held.isMainConsole() || held.isCompactConsole())
        held.mixer = consoles.heldMixerOf (selected);

    return held;
}
