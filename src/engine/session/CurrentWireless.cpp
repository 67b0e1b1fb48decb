#include "engine/session/CurrentWireless.h"

#include "core/DevicePresence.h"
#include "core/RecordMembers.h"

#include <limits>

CurrentWireless::CurrentWireless (WirelessHandle handle, Property<DeviceUID>& followed)
    : records (handle),
      key (followed)
{
    // Before every ordinary slot of the key: those read the new unit already.
    keyConnection = key.changed.connect_in_group (std::numeric_limits<int>::min(), [this] (DeviceUID) { follow(); });
    presenceConnection = records.presence().deviceListChanged.connect_in_group (std::numeric_limits<int>::min(), [this] (DeviceUID changed) {
        if (changed == key.get())
            follow();
    });
    follow();
}

CurrentWireless::~CurrentWireless() = default;

WirelessState* CurrentWireless::held() noexcept
{
    auto* record = slotState();
    return record != nullptr && home == record ? &current : nullptr;
}

WirelessState* CurrentWireless::slotState() const noexcept
{
    return records.heldStateOf (key.get());
}

void CurrentWireless::follow()
{
    auto& target = records.stateOf (key.get());

    if (&target == home)
        return;

    // Let go of the last record first: whatever the announcements below set off while the
    // members move reaches neither record.
    home = nullptr;
    RecordMembers::stopReferring (current);
    RecordMembers::refer (target, current);
    home = &target;
}
