#pragma once

// The definitions of CurrentSlotRecord, for the one file of each family that instantiates it.

#include "core/DevicePresence.h"
#include "core/RecordMembers.h"
#include "engine/session/CurrentSlotRecord.h"

#include <limits>

template <typename Part>
CurrentSlotRecord<Part>::CurrentSlotRecord (Handle handle, Property<DeviceUID>& followed)
    : records (handle),
      key (followed)
{
    // Before every ordinary slot of the key: those read the new device already.
    keyConnection = key.changed.connect_in_group (std::numeric_limits<int>::min(), [this] (DeviceUID) { follow (true); });
    // Any slot filled or released: the key's own, or the free slot the no-device key names,
    // which another device may have taken.
    presenceConnection = records.presence().deviceListChanged.connect_in_group (std::numeric_limits<int>::min(),
                                                                                [this] (DeviceUID) { follow (false); });
    follow (false);
}

template <typename Part>
CurrentSlotRecord<Part>::~CurrentSlotRecord() = default;

template <typename Part>
typename Part::Record* CurrentSlotRecord<Part>::held() noexcept
{
    auto* record = slotRecord();
    return record != nullptr && home == record ? &current : nullptr;
}

template <typename Part>
typename Part::Record* CurrentSlotRecord<Part>::slotRecord() const noexcept
{
    return Part::heldOf (records, key.get());
}

template <typename Part>
void CurrentSlotRecord<Part>::follow (bool keyChanged)
{
    auto& target = Part::homeOf (records, key.get());

    if (&target != home)
    {
        // Let go of the last part first: whatever the announcements below set off while the
        // members move reaches neither part.
        home = nullptr;
        RecordMembers::stopReferring (current);
        RecordMembers::refer (target, current);
        home = &target;
    }
    else if (! keyChanged)
    {
        // Another slot changed, or the key's was re-attached: the same device, nothing to drop.
        return;
    }

    moved();
}
