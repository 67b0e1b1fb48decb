#pragma once

#include <limits>

/** The order in which what follows a selected key moves when the key changes, ahead of every
    ordinary slot of its `changed` (connected in these groups of the key's signal). */
namespace KeyFollowOrder
{
    /** The property engine's references to the selected console's channel and source: a page
        that is laid out again on its current record's move reads the new console's already. */
    inline constexpr int selectedChannel = std::numeric_limits<int>::min();
    /** The pages' current records (CurrentSlotRecord), whose `moved` the pages act on. */
    inline constexpr int currentRecords = selectedChannel + 1;
}
