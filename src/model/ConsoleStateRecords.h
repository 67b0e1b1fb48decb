#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleTypes.h"
#include "model/ProcessingGroups.h"
#include "model/ProcessingParams.h"

#include <array>
#include <tuple>
#include <vector>

// The application-side records of a console. Pages never bind to the console tree: they edit
// these observables, and the console model's tree bridges keep each field in step with one
// tree property while the console is synchronised. Records are not copied; a slot holds them
// in fixed-size arrays and the console model placed in it works on those same records.

/** One input source. */
struct SourceState
{
    SourceState() = default;

    Property<float> mixLevelWithAnchor { 0.0f };
    Property<bool> mixLink { false };
    Property<bool> inputPower { false };
    Property<bool> inputPhaseFlip { false };
    Property<int> inputDigitalGain { 0 };
    Property<int> inputInstrumentGain { 0 };
    Property<int> inputMicrophoneGain { 0 };
    /** An InputComboType number: -1 (none) to 12. */
    Property<int> inputMicrophoneType { 0 };
    /** Bridged only on the record of the hosted second-USB source. */
    Property<int> usbHostOnUsb2 { 65535 };
    /** Transparent until the console's tree says otherwise, as the tree's own default. */
    Property<juce::Colour> inputColour;
    Property<InputModeType> inputType { InputModeType {} };

    /** The input's controls every console family has: its power, microphone type and gains. */
    template <typename Self>
    static auto inputMembersOf (Self& s)
    {
        return std::tie (s.inputPower, s.inputMicrophoneType, s.inputMicrophoneGain, s.inputInstrumentGain, s.inputDigitalGain);
    }

    /** What the pages show of a source beside its controls: its colour and its input mode. */
    template <typename Self>
    static auto lookMembersOf (Self& s)
    {
        return std::tie (s.inputColour, s.inputType);
    }

    /** The mix level, the link flag (the streamer's consoles only), the phase flag (the main
        consoles only), the input's controls, the hosting value (the hosted source only), then
        the source's look. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tuple_cat (std::tie (s.mixLevelWithAnchor, s.mixLink, s.inputPhaseFlip), inputMembersOf (s), std::tie (s.usbHostOnUsb2),
                               lookMembersOf (s));
    }

    SourceState (const SourceState&) = delete;
    SourceState& operator= (const SourceState&) = delete;
};

/** One mixer channel: its voice controls, its four processing blocks (all-zero records until
    the bridges fill them), then the high-pass, equaliser, de-esser and pan groups in their
    units (Hz, dB, ms, ratio, dB per octave), the groups every processing chain holds. Once
    bridged, the pan values hold the tree's own positions (0 to 1), not percentages. The
    high-pass group's two spare flags are the fixed lower and higher cut-offs. */
struct ChannelState : public DepthSparklePunchInfo,
                      public AphexFxProperties
{
    ChannelState() = default;

    HighPassPropertyGroup hpf;
    EqPropertyGroup eq;
    DeesserPropertyGroup deesser;
    PanningPropertyGroup panning;

    // The members of each group, in the order of the tree properties' membersOf
    // (ChannelSyncProperties.h), with which the bridges pair them one by one.
    auto highPassMembers() { return HighPassPropertyGroup::membersOf (hpf); }
    auto equaliserMembers() { return EqPropertyGroup::membersOf (eq); }
    auto deesserMembers() { return DeesserPropertyGroup::membersOf (deesser); }
    auto panMembers() { return PanningPropertyGroup::membersOf (panning); }

    /** The voice controls, the processing blocks, then the four groups in the order above. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (RecordMembers::baseOf<DepthSparklePunchInfo> (s), RecordMembers::baseOf<AphexFxProperties> (s), s.hpf, s.eq,
                         s.deesser, s.panning);
    }

    // The bases' events and other members are counted with the bases, which the list holds
    // whole; without these the ones the bases give would be counted twice.
    template <typename Self>
    static auto eventsOf (Self&) { return std::tuple<> {}; }

    template <typename Self>
    static auto otherMembersOf (Self&) { return std::tuple<> {}; }
};

/** The GUI settings the console keeps: the display mode of each equaliser band. */
struct GuiState
{
    GuiState() = default;

    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeHigh { VlSyncTypes::EqParam::EQParamMode {} };
    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeMid { VlSyncTypes::EqParam::EQParamMode {} };
    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeLow { VlSyncTypes::EqParam::EQParamMode {} };

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.eqParamModeHigh, s.eqParamModeMid, s.eqParamModeLow); }

    GuiState (const GuiState&) = delete;
    GuiState& operator= (const GuiState&) = delete;
};

static_assert (RecordMembers::listsEveryMember<GuiState>());

/** Kept per source by the streamer console model; nothing bridges it. */
struct AuxiliaryState
{
    AuxiliaryState() = default;

    Property<bool> flag { false };
    Property<juce::uint8> level { 0 };

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.flag, s.level); }

    AuxiliaryState (const AuxiliaryState&) = delete;
    AuxiliaryState& operator= (const AuxiliaryState&) = delete;
};

/** A console's mixer as the application holds it: its sources, the source hosted on the
    second USB port, its channels, the extra channel and the equaliser display modes. A slot
    holds one for each console family and builds the console's model on it, so the model's
    tree bridges and the pages share these records; a model built alone owns its own. */
template <int sourceCount, int channelCount>
struct MixerRecords
{
    static constexpr int numChannels = sourceCount;
    static constexpr int numProcessing = channelCount;

    MixerRecords() = default;

    std::array<SourceState, sourceCount> channels;
    /** The console's USB-hosted input; its usbHostOnUsb2 is the hosted product's code, 65535
        for none. */
    SourceState hostedChannel;
    std::array<ChannelState, channelCount> processing;
    ChannelState extraProcessing;
    GuiState eqModes;

    template <typename Self>
    static auto membersOf (Self& s) { return std::tie (s.channels, s.hostedChannel, s.processing, s.extraProcessing, s.eqModes); }

    MixerRecords (const MixerRecords&) = delete;
    MixerRecords& operator= (const MixerRecords&) = delete;
};

static_assert (RecordMembers::listsEveryMember<SourceState>());
static_assert (RecordMembers::listsEveryMember<ChannelState>());
static_assert (RecordMembers::listsEveryMember<AuxiliaryState>());
