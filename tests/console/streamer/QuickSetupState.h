#pragma once

#include "console/streamer/PlektraQuickSetup.h"

namespace streamertest
{
    /** The quick setup shows the preset: the button selected, the description shown and the
        routing pictured are that preset's and no other's. */
    inline bool quickSetupShows (PlektraQuickSetup& q, int preset)
    {
        for (auto& b : q.modeButtons)
            if (b->selected.get() != (b->preset == preset))
                return false;

        for (auto& d : q.descriptors)
            if (d->isVisible() != (d->preset == preset))
                return false;

        return q.routingTable.routed == MixProfileTable::routingOf (preset);
    }
}
