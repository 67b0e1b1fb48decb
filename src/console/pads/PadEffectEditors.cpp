#include "console/pads/EchoInterface.h"
#include "console/pads/ReverbInterface.h"

EchoInterface::EchoInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads, EchoFace::Descriptions { "Low Cut Filter", "High Cut Filter" })
{
}

ReverbInterface::ReverbInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor (tree, selectedPadIndex, pads, ReverbFace::Descriptions { "Low Cut Filter", "High Cut Filter", "Size Model" })
{
}
