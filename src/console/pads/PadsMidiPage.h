#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

namespace VlSyncTypes
{
    class SoundPads;
}

/** The editor of a MIDI pad. A stand-in until the page is built. */
class PadsMidiPage : public PlaceholderPage
{
public:
    PadsMidiPage (VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/) : PlaceholderPage ("PadsMidiPage") {}
};
