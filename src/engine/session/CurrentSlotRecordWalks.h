#pragma once

// The definitions of CurrentSlotRecord, for the one file of each family that instantiates it.

#include "core/DevicePresence.h"
#include "core/RecordMembers.h"
#include "engine/session/CurrentSlotRecord.h"
#include "engine/session/KeyFollowOrder.h"

#include <limits>

template <typename Part>
CurrentSlotRecord<Part>::CurrentSlotRecord (Handle handle, Property<DeviceUID>& followed)
    : records (handle),
      key (followed)
{
    // Before every ordinary slot of the key: those read the new device already.
    keyConnection = key.changed.connect_in_group (KeyFollowOrder::currentRecords, [this] (DeviceUID) { follow (true); });
    // Any slot filled or released: the key's own, or the free slot the no-device key names,
    // which another device may have taken.
    presenceConnection = records.presence().deviceListChanged.connect_in_group (std::numeric_limits<int>::min(),
                                                                                [this] (DeviceUID) { follow (false); });
    follow (false);
}

template <typename Part>
CurrentSlotRecord<Part>::~CurrentSlotRecord() = default;

template <typename Part>
typename Part::Record& CurrentSlotRecord<Part>::state() noexcept (! builtOnFirstRead)
{
    if constexpr (builtOnFirstRead)
    {
        if (current == nullptr)
        {
            jassert (home != nullptr);
            current = std::make_unique<Record>();
            refer (*home, *current);
        }

        return *current;
    }
    else
    {
        return current;
    }
}

template <typename Part>
typename Part::Record* CurrentSlotRecord<Part>::held() noexcept (! builtOnFirstRead)
{
    auto* record = slotRecord();
    return record != nullptr && home == record ? &state() : nullptr;
}

template <typename Part>
typename Part::Record* CurrentSlotRecord<Part>::slotRecord() const noexcept
{
    return Part::heldOf (records, key.get());
}

template <typename Part>
void CurrentSlotRecord<Part>::refer (Record& to, Record& name)
{
    if constexpr (hasLinks)
    {
        Part::refer (to, name, links);
    }
    else
    {
        RecordMembers::stopReferring (name);
        RecordMembers::refer (to, name);
    }
}

template <typename Part>
void CurrentSlotRecord<Part>::follow (bool keyChanged)
{
    auto& target = Part::homeOf (records, key.get());

    if (&target != home)
    {
        // Let go of the last part first: whatever the announcements below set off while the
        // members move reaches neither part. A record not built yet refers when it is.
        home = nullptr;

        if constexpr (builtOnFirstRead)
        {
            if (current != nullptr)
                refer (target, *current);
        }
        else
        {
            refer (target, current);
        }

        home = &target;
    }
    else if (! keyChanged)
    {
        // Another slot changed, or the key's was re-attached: the same device, nothing to drop.
        return;
    }

    moved();
}
