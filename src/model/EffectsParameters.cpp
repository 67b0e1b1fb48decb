#include "model/EffectsParameters.h"

namespace VlSyncTypes
{
    PadEffects::PadEffects (SyncTree* tree)
        : SyncArray::Indexed<VlSyncEffects::EffectsParameters<0>> (tree, { ConsoleIds::PADEFFECTS, ConsoleIds::EFFECTS_PARAMETERS })
    {
    }

    PadEffects::Record PadEffects::find (SyncTree* tree, int padIndex)
    {
        if (! tree->root.isValid())
            return {};

        // The node the array would take for the pad's number: the first with that integer key
        // among the first keys that fit the family's places, never one past them.
        using Set = VlSyncEffects::EffectsParameters<0>;
        const SyncTreePath path { ConsoleIds::PADEFFECTS, ConsoleIds::EFFECTS_PARAMETERS };
        const auto node = findElementByKey (path, tree->root, SyncElementKey { Set::indexProperty(), padIndex, Set::places });

        if (! node.isValid())
            return {};

        return SyncArray::makeElementRecord<Set> (tree, path, node.getParent().indexOf (node), padIndex);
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
        releaseEffects();

        if (currentPad != nullptr)
            currentPad->padType.removeListener (this);
    }

    void PadEffectsBinding::releaseEffects()
    {
        if (currentEffects != nullptr && onRelease)
            onRelease (*currentEffects);

        currentEffects.reset();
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

        // The set stays bound to its node afterwards.
        currentEffects = PadEffects::find (tree, padIndex);

        if (currentEffects != nullptr && onBind)
            onBind (*currentEffects);
    }

    void PadEffectsBinding::syncPropertyChanged (SyncPropertyBase<Pad::PadTypeIds>* property)
    {
        if (currentPad == nullptr || property != &currentPad->padType)
            return;

        const auto isEffectPad = property->getValue() == Pad::padTypeEffect;

        // A pad that is no effect pad any more lets its set go: the console may hand the set
        // to another pad, and an edit must not follow it there.
        if (isEffectPad && currentEffects == nullptr)
            setPad (currentPad->padIdx.getValue());
        else if (! isEffectPad)
            releaseEffects();
    }
}
