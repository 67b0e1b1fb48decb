#pragma once

#include "model/EffectsParameters.h"

#include <memory>

/** A face bound to the selected effect pad's set of one effect: through one
    PadEffectsBinding that follows the pad editor's selection, so the face is bound while the
    selected pad is an effect pad with a set, and unbound (its controls keep what they show
    and change nothing) otherwise. The pads array must outlive the editor. Message thread
    only. */
template <typename Face, typename Set, Set VlSyncEffects::EffectsParameters<0>::*effect>
class PadEffectEditor : public Face
{
public:
    PadEffectEditor (typename Face::Descriptions descriptions, SyncTree* tree, Property<int>& selectedPadIndex,
                     SyncArray::Indexed<VlSyncTypes::Pad>& pads)
        : Face (descriptions), binding (tree, pads)
    {
        binding.onBind = [this] (VlSyncEffects::EffectsParameters<0>& set) {
            // Shares the ownership of the pad's whole set, which the binding holds.
            this->bind (std::shared_ptr<Set> (binding.getEffects(), &(set.*effect)));
        };
        binding.onRelease = [this] (VlSyncEffects::EffectsParameters<0>&) { this->unbind(); };
        binding.follow (selectedPadIndex);
    }

    ~PadEffectEditor() override
    {
        binding.onBind = nullptr;
        binding.onRelease = nullptr;
        this->unbind();
    }

    VlSyncTypes::PadEffectsBinding& getBinding() noexcept { return binding; }

private:
    VlSyncTypes::PadEffectsBinding binding;

    JUCE_DECLARE_NON_COPYABLE (PadEffectEditor)
};
