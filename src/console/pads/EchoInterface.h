#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/processors/EchoFace.h"

/** The echo of the selected effect pad: the echo face on the pad's "PADEFFECTS" set. */
class EchoInterface : public PadEffectEditor<EchoFace, &VlSyncEffects::EffectsParameters<0>::echo>
{
public:
    EchoInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
