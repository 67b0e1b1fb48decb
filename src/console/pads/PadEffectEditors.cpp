#include "console/pads/EchoInterface.h"
#include "console/pads/ReverbInterface.h"

EchoInterface::EchoInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor ({ "Low Cut Filter", "High Cut Filter" }, tree, selectedPadIndex, pads)
{
}

ReverbInterface::ReverbInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads)
    : PadEffectEditor ({ "Low Cut Filter", "High Cut Filter", "Size Model" }, tree, selectedPadIndex, pads)
{
}
