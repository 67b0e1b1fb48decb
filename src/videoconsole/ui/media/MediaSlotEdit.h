#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/ShowRecords.h"

/** The scene builder's editing record of one media slot: the slot's record (kept equal to the
    console's slot, both ways, by the scene builder) and which slot it is. Owned by the scene
    builder, shared by reference with its panels and displays, which must not outlive it. */
struct MediaSlotEdit
{
    QuenlorTypes::MediaFileInfo slot;

    /** The media slot edited (0 to 6), or -1 for none. */
    Property<int> slotIndex { -1 };
};
