#pragma once

#include "core/Property_Base.h"
#include "core/RecordMembers.h"
#include "model/ConsoleIds.h"
#include "model/ParameterProperty.h"
#include "model/SoundPads.h"
#include "model/tables/ConsolePlaces.h"

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

/** The console's voice effects, as one set of parameters lives on an "EFFECTS_PARAMETERS"
    node: one such node per mixer channel (its child index is the channel's), and one per
    effect pad under "PADEFFECTS". Every parameter is stored as a normalised position (the
    pitch shift excepted: it holds semitones) and mapped to its unit by its range. The
    console does the processing; these sets only read and write the tree. */
namespace VlSyncEffects
{
    using FloatParameter = ParameterProperty<SyncProperty<float>>;
    using FrequencyParameter = FrequencyProperty<SyncProperty<float>>;

    namespace detail
    {
        template <typename Parameter>
        void setRange (Parameter& p, float lowest, float highest, float step = 0.01f)
        {
            p.setRange (lowest, highest, step);
        }
    }

    /** The reverb of one effects node. Its model holds a room model number divided by 5. */
    template <int Variant>
    struct Reverb
    {
        Reverb (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : on (tree, childIndex, nodePath, ConsoleIds::reverbOn, false),
              mix (tree, childIndex, nodePath, ConsoleIds::reverbMix, 0.5f),
              lowCut (tree, childIndex, nodePath, ConsoleIds::reverbLowCut, std::sqrt (0.44375f)),
              highCut (tree, childIndex, nodePath, ConsoleIds::reverbHighCut, std::sqrt (0.11110526f)),
              model (tree, childIndex, nodePath, ConsoleIds::reverbModel, 0.6f),
              path (nodePath),
              index (childIndex)
        {
            detail::setRange (mix, 0.0f, 1.0f);
            detail::setRange (lowCut, 20.0f, 500.0f);
            detail::setRange (highCut, 1000.0f, 20000.0f);
            detail::setRange (model, 0.0f, 1.0f);
        }

        SyncProperty<bool> on;
        FloatParameter mix;
        FrequencyParameter lowCut;
        FrequencyParameter highCut;
        FloatParameter model;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.on, s.mix, s.lowCut, s.highCut, s.model); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (Reverb)
    };

    template <int Variant>
    struct Echo
    {
        Echo (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : on (tree, childIndex, nodePath, ConsoleIds::echoOn, false),
              lowCut (tree, childIndex, nodePath, ConsoleIds::echoLowCut, std::sqrt (0.25f)),
              highCut (tree, childIndex, nodePath, ConsoleIds::echoHighCut, std::sqrt (0.25f)),
              delay (tree, childIndex, nodePath, ConsoleIds::echoDelay, 0.165f),
              mix (tree, childIndex, nodePath, ConsoleIds::echoMix, 0.5f),
              decay (tree, childIndex, nodePath, ConsoleIds::echoDecay, 0.5f),
              path (nodePath),
              index (childIndex)
        {
            detail::setRange (lowCut, 20.0f, 500.0f);
            detail::setRange (highCut, 1000.0f, 20000.0f);
            detail::setRange (delay, 0.0f, 1.0f);
            detail::setRange (mix, 0.0f, 1.0f);
            detail::setRange (decay, 0.0f, 1.0f);
        }

        SyncProperty<bool> on;
        FrequencyParameter lowCut;
        FrequencyParameter highCut;
        FloatParameter delay;
        FloatParameter mix;
        FloatParameter decay;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.on, s.lowCut, s.highCut, s.delay, s.mix, s.decay); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (Echo)
    };

    template <int Variant>
    struct PitchShift
    {
        PitchShift (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : pitchShiftOn (tree, childIndex, nodePath, ConsoleIds::pitchShiftOn, false),
              pitchShiftSemitones (tree, childIndex, nodePath, ConsoleIds::pitchShiftSemitones, 7.0f),
              path (nodePath),
              index (childIndex)
        {
            detail::setRange (pitchShiftSemitones, -12.0f, 12.0f);
        }

        SyncProperty<bool> pitchShiftOn;
        /** Stored in semitones, not as a position. */
        FloatParameter pitchShiftSemitones;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.pitchShiftOn, s.pitchShiftSemitones); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (PitchShift)
    };

    /** The megaphone. */
    template <int Variant>
    struct Distortion
    {
        Distortion (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : distortionOn (tree, childIndex, nodePath, ConsoleIds::distortionOn, false),
              distortionIntensity (tree, childIndex, nodePath, ConsoleIds::distortionIntensity, 0.7f),
              path (nodePath),
              index (childIndex)
        {
            detail::setRange (distortionIntensity, 0.0f, 1.0f);
        }

        SyncProperty<bool> distortionOn;
        FloatParameter distortionIntensity;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.distortionOn, s.distortionIntensity); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (Distortion)
    };

    template <int Variant>
    struct Robot
    {
        Robot (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : robotOn (tree, childIndex, nodePath, ConsoleIds::robotOn, false),
              robotMix (tree, childIndex, nodePath, ConsoleIds::robotMix, 0.0f),
              robotLevel (tree, childIndex, nodePath, ConsoleIds::robotLevel, 0.0f),
              path (nodePath),
              index (childIndex)
        {
            // The mix moves in thirds: 0, 1/3, 2/3, 1.
            detail::setRange (robotMix, 0.0f, 1.0f, 1.0f / 3.0f);
            detail::setRange (robotLevel, 0.0f, 1.0f);
        }

        SyncProperty<bool> robotOn;
        FloatParameter robotMix;
        FloatParameter robotLevel;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.robotOn, s.robotMix, s.robotLevel); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (Robot)
    };

    template <int Variant>
    struct VoiceDisguise
    {
        VoiceDisguise (SyncTree* tree, const SyncTreePath& nodePath, int childIndex)
            : voiceDisguiseOn (tree, childIndex, nodePath, ConsoleIds::voiceDisguiseOn, false),
              path (nodePath),
              index (childIndex)
        {
        }

        SyncProperty<bool> voiceDisguiseOn;
        SyncTreePath path;
        int index;

        template <typename Self>
        static auto membersOf (Self& s) { return std::tie (s.voiceDisguiseOn); }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.index); }

        JUCE_DECLARE_NON_COPYABLE (VoiceDisguise)
    };

    /** One set of voice-effect parameters: a channel's (path ["EFFECTS_PARAMETERS"], the
        channel's index, the channel number as effectsIdx) or an effect pad's (built by
        VlSyncTypes::PadEffects with the pad number as key). */
    template <int Variant>
    struct EffectsParameters
    {
        EffectsParameters (SyncTree* tree, const SyncTreePath& nodePath, int childIndex, int effectsIdxDefault)
            : reverb (tree, nodePath, childIndex),
              echo (tree, nodePath, childIndex),
              pitchShift (tree, nodePath, childIndex),
              distortion (tree, nodePath, childIndex),
              robot (tree, nodePath, childIndex),
              voiceDisguise (tree, nodePath, childIndex),
              path (nodePath),
              effectsIdx (tree, childIndex, nodePath, ConsoleIds::effectsIdx, effectsIdxDefault)
        {
        }

        static const juce::Identifier& indexProperty() { return ConsoleIds::effectsIdx; }
        /** As an element of the pad effect sets. */
        static constexpr int places = ConsolePlaces::padEffectSets;

        /** Exchanges every value with the other set except effectsIdx, each under both
            properties' locks; both sets then write their new values to the tree. */
        void swapWith (EffectsParameters& other) { RecordMembers::walk (*this, other, SyncPropertySteps::SwapValue {}); }

        /** Every value but effectsIdx goes back to the one it was built with, written to the
            tree later like every write of the set. */
        void resetToDefaults() { RecordMembers::visit (*this, SyncPropertySteps::ResetValue {}); }

        Reverb<Variant> reverb;
        Echo<Variant> echo;
        PitchShift<Variant> pitchShift;
        Distortion<Variant> distortion;
        Robot<Variant> robot;
        VoiceDisguise<Variant> voiceDisguise;
        SyncTreePath path;
        SyncProperty<int> effectsIdx;

        /** What the exchange and the reset walk. */
        template <typename Self>
        static auto membersOf (Self& s)
        {
            return std::tie (s.reverb, s.echo, s.pitchShift, s.distortion, s.robot, s.voiceDisguise);
        }

        template <typename Self>
        static auto otherMembersOf (Self& s) { return std::tie (s.path, s.effectsIdx); }

        JUCE_DECLARE_NON_COPYABLE (EffectsParameters)
    };

    static_assert (RecordMembers::listsEveryMember<Reverb<0>>());
    static_assert (RecordMembers::listsEveryMember<Echo<0>>());
    static_assert (RecordMembers::listsEveryMember<PitchShift<0>>());
    static_assert (RecordMembers::listsEveryMember<Distortion<0>>());
    static_assert (RecordMembers::listsEveryMember<Robot<0>>());
    static_assert (RecordMembers::listsEveryMember<VoiceDisguise<0>>());
    static_assert (RecordMembers::listsEveryMember<EffectsParameters<0>>());
}

namespace VlSyncTypes
{
    /** The effect pads' parameter sets: one "EFFECTS_PARAMETERS" node per effect pad under
        "PADEFFECTS", keyed by "effectsIdx" (the pad number). */
    class PadEffects : public SyncArray::Indexed<VlSyncEffects::EffectsParameters<0>>
    {
    public:
        explicit PadEffects (SyncTree* tree);

        /** The pad's set as `get` gives it, found without building every other pad's set: the
            pad pages look one up each time the selection moves. Empty when the tree has none. */
        static Record find (SyncTree* tree, int padIndex);
    };

    /** How a pad effect editor finds and follows the parameter set of the pad being edited.

        setPad releases the set it holds (onRelease first, so the editor can remove its
        listeners), then takes the pad of that index; when the pad is an effect pad it takes
        the pad's set from the console tree and hands it to onBind. A pad that becomes an
        effect pad later is bound then; one that stops being an effect pad releases its set
        (onRelease) at once. A negative index, an unknown pad or a pad without a set leaves
        the editor without a set. Message thread. */
    class PadEffectsBinding : private SyncPropertyBase<Pad::PadTypeIds>::Listener
    {
    public:
        using EffectsRecord = std::shared_ptr<VlSyncEffects::EffectsParameters<0>>;

        /** The pads array is not owned and must outlive the binding. */
        PadEffectsBinding (SyncTree* tree, SyncArray::Indexed<Pad>& pads);
        ~PadEffectsBinding() override;

        void setPad (int padIndex);

        /** Follows the pad editor's selection: now, and after every change. */
        void follow (Property<int>& selectedPadIndex);

        const std::shared_ptr<Pad>& getPad() const noexcept { return currentPad; }
        const EffectsRecord& getEffects() const noexcept { return currentEffects; }

        /** The set is about to be released. */
        std::function<void (VlSyncEffects::EffectsParameters<0>&)> onRelease;
        /** A set is bound: add the listeners and show its values. */
        std::function<void (VlSyncEffects::EffectsParameters<0>&)> onBind;

    private:
        void syncPropertyChanged (SyncPropertyBase<Pad::PadTypeIds>*) override;
        void releasePad();
        void releaseEffects();

        SyncTree* const tree;
        SyncArray::Indexed<Pad>& pads;
        std::shared_ptr<Pad> currentPad;
        EffectsRecord currentEffects;
        sigslot::scoped_connection selectionConnection;

        JUCE_DECLARE_NON_COPYABLE (PadEffectsBinding)
    };
}
