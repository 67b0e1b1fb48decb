#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class SyncTree;

namespace VlSyncTypes
{
    class SoundPads;
}

/** The editor of a Ringlo quick-dial pad. A stand-in until the page is built. */
class PadsSipPage : public PlaceholderPage
{
public:
    PadsSipPage (SyncTree& /*syncTree*/, VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/)
        : PlaceholderPage ("PadsSipPage")
    {
    }
};
