#include "model/EffectsParameters.h"

namespace VlSyncTypes
{
    PadEffects::PadEffects (SyncTree* tree)
        : SyncArray::Indexed<VlSyncEffects::EffectsParameters<0>> (tree, { ConsoleIds::PADEFFECTS, ConsoleIds::EFFECTS_PARAMETERS })
    {
    }

    //==============================================================================
    PadEffectsBinding::PadEffectsBinding (SyncTree* treeSource, SyncArray::Indexed<Pad>& padArray)
        : tree (treeSource), pads (padArray)
    {
    }

    PadEffectsBinding::~PadEffectsBinding()
    {
        selectionConnection.disconnect();
        releasePad();
    }

    void PadEffectsBinding::follow (Property<int>& selectedPadIndex)
    {
        selectionConnection = selectedPadIndex.changed.connect ([this] (int index) { setPad (index); });
        setPad (selectedPadIndex.get());
    }

    void PadEffectsBinding::releasePad()
    {
        if (currentEffects != nullptr && onRelease)
            onRelease (*currentEffects);

        currentEffects.reset();

        if (currentPad != nullptr)
            currentPad->padType.removeListener (this);
    }

    void PadEffectsBinding::setPad (int padIndex)
    {
        releasePad();

        if (padIndex < 0)
        {
            currentPad.reset();
            return;
        }

        currentPad = pads.get (padIndex);

        if (currentPad == nullptr)
            return;

        currentPad->padType.addListener (this);

        if (currentPad->padType.getValue() != Pad::padTypeEffect)
            return;

        {
            // Only long enough to find the set: the set stays bound to its node afterwards.
            PadEffects effects (tree);
            currentEffects = effects.get (padIndex);
        }

        if (currentEffects != nullptr && onBind)
            onBind (*currentEffects);
    }

    void PadEffectsBinding::syncPropertyChanged (SyncPropertyBase<Pad::PadTypeIds>* property)
    {
        if (currentPad != nullptr && property == &currentPad->padType && property->getValue() == Pad::padTypeEffect)
            setPad (currentPad->padIdx.getValue());
    }
}
