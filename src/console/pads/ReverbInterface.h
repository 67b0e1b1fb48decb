#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/processors/ReverbFace.h"

/** The reverb of the selected effect pad: the reverb face on the pad's "PADEFFECTS" set. */
class ReverbInterface : public PadEffectEditor<ReverbFace, &VlSyncEffects::EffectsParameters<0>::reverb>
{
public:
    ReverbInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
