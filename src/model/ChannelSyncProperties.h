#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleIds.h"
#include "model/ParameterProperty.h"

#include <tuple>
#include <type_traits>

/** One console channel's processing chain, bound to the channel's [CHANNEL] node: the
    compressor, de-esser, noise gate, high-pass filter, three-band equaliser, exciter and
    big-bottom stage, and the pan, with every continuous parameter's unit range and curve and
    the value a missing tree property receives.

    Each group lists its members once, in `membersOf`, and the channel its groups: the copy,
    the exchange and callers that visit every member walk those lists (RecordMembers). */
namespace ChannelProcessing
{
    /** A parameter of the channel: built with its default position, then given its range. */
    template <typename Kind>
    struct ChannelParameter : public Kind
    {
        ChannelParameter (SyncTree* tree, int channel, const juce::Identifier& propertyName,
                          float defaultPosition, float lowest, float highest, float step = 0.01f)
            : Kind (tree, channel, { ConsoleIds::CHANNEL }, propertyName, defaultPosition)
        {
            this->setRange (lowest, highest, step);
        }
    };

    struct ChannelSwitch : public SyncProperty<bool>
    {
        ChannelSwitch (SyncTree* tree, int channel, const juce::Identifier& propertyName, bool defaultFlag)
            : SyncProperty<bool> (tree, channel, { ConsoleIds::CHANNEL }, propertyName, defaultFlag)
        {
        }
    };

    using Linear = ChannelParameter<VlSyncEffects::ParameterProperty<>>;
    using Pan = ChannelParameter<VlSyncEffects::PanProperty<>>;
    using Slope = ChannelParameter<VlSyncEffects::SlopeProperty<>>;
    using Gain = ChannelParameter<VlSyncEffects::GainProperty<>>;
    using GateRange = ChannelParameter<VlSyncEffects::GateRangeProperty<>>;
    using Ratio = ChannelParameter<VlSyncEffects::RatioProperty<>>;
    using Frequency = ChannelParameter<VlSyncEffects::FrequencyProperty<>>;
    using Attack = ChannelParameter<VlSyncEffects::AttackProperty<>>;
    using Release = ChannelParameter<VlSyncEffects::ReleaseProperty<>>;
    using DeesserFrequency = ChannelParameter<VlSyncEffects::DeesserFrequencyProperty<>>;
}

//==============================================================================
struct CompressorProperties
{
    CompressorProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch compressorOn;
    ChannelProcessing::Gain compressorThreshold;
    ChannelProcessing::Ratio compressorRatio;
    ChannelProcessing::Attack compressorAttack;
    ChannelProcessing::Release compressorRelease;
    ChannelProcessing::Gain compressorGain;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.compressorOn, s.compressorThreshold, s.compressorRatio, s.compressorAttack,
                         s.compressorRelease, s.compressorGain);
    }
};

struct DeesserProperties
{
    DeesserProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch deesserOn;
    ChannelProcessing::Gain deesserThreshold;
    ChannelProcessing::Ratio deesserRatio;
    ChannelProcessing::Attack deesserAttack;
    ChannelProcessing::Release deesserRelease;
    ChannelProcessing::Gain deesserGain;
    ChannelProcessing::DeesserFrequency deesserFrequency;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.deesserOn, s.deesserThreshold, s.deesserRatio, s.deesserAttack,
                         s.deesserRelease, s.deesserGain, s.deesserFrequency);
    }
};

struct NoiseGateProperties
{
    NoiseGateProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch noiseGateOn;
    ChannelProcessing::Gain noiseGateThreshold;
    ChannelProcessing::Attack noiseGateAttack;
    ChannelProcessing::Release noiseGateHold;
    ChannelProcessing::Release noiseGateRelease;
    ChannelProcessing::GateRange noiseGateRange;
    ChannelProcessing::Linear noiseGateHysteresis;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.noiseGateOn, s.noiseGateThreshold, s.noiseGateAttack, s.noiseGateHold,
                         s.noiseGateRelease, s.noiseGateRange, s.noiseGateHysteresis);
    }
};

struct HighPassProperties
{
    HighPassProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch hpfOn;
    ChannelProcessing::ChannelSwitch hpfLowerOn;
    ChannelProcessing::ChannelSwitch hpfHigherOn;
    ChannelProcessing::Frequency hpfFrequency;
    ChannelProcessing::Slope hpfSlope;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.hpfOn, s.hpfLowerOn, s.hpfHigherOn, s.hpfFrequency, s.hpfSlope);
    }

    /** The switch, frequency and slope of the variable filter, without the two fixed cut-offs. */
    template <typename Self>
    static auto filterMembersOf (Self& s)
    {
        return std::tie (s.hpfOn, s.hpfFrequency, s.hpfSlope);
    }
};

struct EqualiserProperties
{
    EqualiserProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch eqOn;
    ChannelProcessing::ChannelSwitch eqLowOn;
    ChannelProcessing::Frequency eqLowShelf;
    ChannelProcessing::Gain eqLowGain;
    ChannelProcessing::Linear eqLowQ;
    ChannelProcessing::ChannelSwitch eqMidOn;
    ChannelProcessing::Frequency eqMidBell;
    ChannelProcessing::Gain eqMidGain;
    ChannelProcessing::Linear eqMidQ;
    ChannelProcessing::ChannelSwitch eqHighOn;
    ChannelProcessing::Frequency eqHighBell;
    ChannelProcessing::Gain eqHighGain;
    ChannelProcessing::Linear eqHighQ;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.eqOn, s.eqLowOn, s.eqLowShelf, s.eqLowGain, s.eqLowQ,
                         s.eqMidOn, s.eqMidBell, s.eqMidGain, s.eqMidQ,
                         s.eqHighOn, s.eqHighBell, s.eqHighGain, s.eqHighQ);
    }
};

struct ExciterProperties
{
    ExciterProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch aphexOn;
    ChannelProcessing::Frequency aphexAETune;
    ChannelProcessing::Linear aphexAEMix;
    ChannelProcessing::Linear aphexBBDrive;
    ChannelProcessing::Frequency aphexBBTune;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.aphexOn, s.aphexAETune, s.aphexAEMix, s.aphexBBDrive, s.aphexBBTune);
    }
};

struct PanProperties
{
    PanProperties (SyncTree* tree, int channel);

    ChannelProcessing::ChannelSwitch channelPanOn;
    ChannelProcessing::Pan channelPan;
    ChannelProcessing::Pan channelPanL;
    ChannelProcessing::Pan channelPanR;

    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.channelPanOn, s.channelPan, s.channelPanL, s.channelPanR);
    }
};

//==============================================================================
/** Every processing property of one channel, bound with path [CHANNEL] at the channel's
    position. Two records for the same channel address the same tree properties. */
struct ChannelSyncProperties
{
    ChannelSyncProperties (SyncTree* tree, int channelIndex);

    CompressorProperties compressor;
    DeesserProperties deesser;
    NoiseGateProperties noiseGate;
    HighPassProperties highPass;
    EqualiserProperties equaliser;
    ExciterProperties exciter;
    PanProperties pan;

    /** Every member, in construction order, takes the other's value (switches their flag,
        parameters their position) through the asynchronous write: the tree changes later on
        the message thread, and not at all where it already holds that value. */
    void copyFrom (const ChannelSyncProperties& other);

    /** Every member exchanges its value with the other's, each under both properties'
        locks; both sides then write their new values to the tree later. */
    void swapWith (ChannelSyncProperties& other);

    /** The groups, in construction order. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.compressor, s.deesser, s.noiseGate, s.highPass, s.equaliser, s.exciter, s.pan);
    }

    /** Calls fn with every member, in construction order. */
    template <typename Fn>
    void forEachMember (Fn&& fn)
    {
        RecordMembers::forEach (membersOf (*this), [&fn] (auto& group) {
            RecordMembers::forEach (std::decay_t<decltype (group)>::membersOf (group), fn);
        });
    }

    JUCE_DECLARE_NON_COPYABLE (ChannelSyncProperties)
};

static_assert (RecordMembers::listsEveryMember<CompressorProperties>());
static_assert (RecordMembers::listsEveryMember<DeesserProperties>());
static_assert (RecordMembers::listsEveryMember<NoiseGateProperties>());
static_assert (RecordMembers::listsEveryMember<HighPassProperties>());
static_assert (RecordMembers::listsEveryMember<EqualiserProperties>());
static_assert (RecordMembers::listsEveryMember<ExciterProperties>());
static_assert (RecordMembers::listsEveryMember<PanProperties>());
static_assert (RecordMembers::listsEveryMember<ChannelSyncProperties>());
