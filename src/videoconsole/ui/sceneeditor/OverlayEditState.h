#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/ShowRecords.h"

/** The scene builder's editing record of one overlay slot: the slot's record (kept equal to the
    console's by the scene builder), which slot it is and whether its size and position are
    being adjusted on the preview. Owned by the scene builder, shared by reference with its
    panels and displays. */
struct OverlayEditState
{
    QuenlorTypes::OverlayInfo overlay;

    /** The overlay slot edited (0 to 6), or -1 for none. */
    Property<int> selectedOverlay { -1 };
    Property<bool> adjusting { false };

    /** Emitted after a default transform was stored. */
    sigslot::signal_st<> transformReset;
};
