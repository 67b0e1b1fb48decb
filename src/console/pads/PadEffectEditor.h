#pragma once

#include "model/EffectsParameters.h"

#include <memory>
#include <type_traits>
#include <utility>

/** A face bound to the selected effect pad's set of one effect: through one
    PadEffectsBinding that follows the pad editor's selection, so the face is bound while the
    selected pad is an effect pad with a set, and unbound (its controls keep what they show
    and change nothing) otherwise. `effect` names the member of the pad's set the face edits;
    without one the face is given the pad's whole set (the voice effects, which switch each
    other off). The pads array must outlive the editor. Message thread only. */
template <typename Face, auto effect = nullptr>
class PadEffectEditor : public Face
{
public:
    template <typename... FaceArguments>
    PadEffectEditor (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads,
                     FaceArguments&&... faceArguments)
        : Face (std::forward<FaceArguments> (faceArguments)...), binding (tree, pads)
    {
        binding.onBind = [this] (VlSyncEffects::EffectsParameters<0>& set) {
            // Shares the ownership of the pad's whole set, which the binding holds.
            if constexpr (effect == nullptr)
            {
                juce::ignoreUnused (set);
                this->bind (binding.getEffects());
            }
            else
            {
                using Set = std::remove_reference_t<decltype (set.*effect)>;
                this->bind (std::shared_ptr<Set> (binding.getEffects(), &(set.*effect)));
            }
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
