#pragma once

#include "core/RecordMembers.h"
#include "model/ConsoleTypes.h"
#include "model/ProcessingGroups.h"
#include "model/ProcessingParams.h"

#include <tuple>
#include <vector>

// The application-side records of a console. Pages never bind to the console tree: they edit
// these observables, and the console model's tree bridges keep each field in step with one
// tree property while the console is synchronised. Records are not copied; models hold them
// as members or in fixed-size arrays, and the engine binds its own copies to a model's.

/** The five voice controls that begin every channel record: depth, sparkle and punch (0 to
    100), whether the processing blocks are edited directly, and whether processing is on. */
struct DepthSparklePunchInfo
{
    DepthSparklePunchInfo() = default;
    virtual ~DepthSparklePunchInfo() = default;

    Property<juce::uint8> depth { 0 };
    Property<juce::uint8> sparkle { 0 };
    Property<juce::uint8> punch { 0 };
    Property<bool> advancedProcessing { false };
    Property<bool> processingOn { false };

    /** Two-way binding of the five controls, each from this record to the other (which takes
        this record's values now); the connections are appended to `connections`. */
    void bindTo (DepthSparklePunchInfo& other, std::vector<sigslot::scoped_connection>& connections);

    /** Undoes bindTo. */
    void unbindFrom (DepthSparklePunchInfo& other);

    /** The five controls, in the order above. ChannelState, which also derives from
        AphexFxProperties, has no list of its own: a walk names the base it takes. */
    template <typename Self>
    static auto membersOf (Self& s)
    {
        return std::tie (s.depth, s.sparkle, s.punch, s.advancedProcessing, s.processingOn);
    }

    DepthSparklePunchInfo (const DepthSparklePunchInfo&) = delete;
    DepthSparklePunchInfo& operator= (const DepthSparklePunchInfo&) = delete;
};

static_assert (RecordMembers::listsEveryMember<DepthSparklePunchInfo>());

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

    SourceState (const SourceState&) = delete;
    SourceState& operator= (const SourceState&) = delete;
};

/** One mixer channel: its voice controls, its four processing blocks (all-zero records until
    the bridges fill them), then the high-pass, equaliser, de-esser and pan groups in their
    units (Hz, dB, ms, ratio, dB per octave), the groups every processing chain holds. Once
    bridged, the pan values hold the tree's own positions (0 to 1), not percentages.

    The console pages and bridges name the group members by the channel's own field names
    (`eqLowShelf` for `eq.lowShelf`), which refer to the group members and hold no value of
    their own. */
struct ChannelState : public DepthSparklePunchInfo,
                      public AphexFxProperties
{
    ChannelState() = default;

    HighPassPropertyGroup hpf;
    EqPropertyGroup eq;
    DeesserPropertyGroup deesser;
    PanningPropertyGroup panning;

    // High-pass
    Property<bool>& hpfOn = hpf.on;
    /** The fixed lower and higher cut-offs. */
    Property<bool>& hpfLowerOn = hpf.spareFlag1;
    Property<bool>& hpfHigherOn = hpf.spareFlag2;
    Property<float>& hpfFrequency = hpf.frequency;
    Property<float>& hpfSlope = hpf.slope;

    // Equaliser
    Property<bool>& eqOn = eq.on;
    Property<bool>& eqLowOn = eq.lowOn;
    Property<float>& eqLowShelf = eq.lowShelf;
    Property<float>& eqLowGain = eq.lowGain;
    Property<float>& eqLowQ = eq.lowQ;
    Property<bool>& eqMidOn = eq.midOn;
    Property<float>& eqMidBell = eq.midBell;
    Property<float>& eqMidGain = eq.midGain;
    Property<float>& eqMidQ = eq.midQ;
    Property<bool>& eqHighOn = eq.highOn;
    Property<float>& eqHighBell = eq.highBell;
    Property<float>& eqHighGain = eq.highGain;
    Property<float>& eqHighQ = eq.highQ;

    // De-esser
    Property<bool>& deesserOn = deesser.on;
    Property<float>& deesserThreshold = deesser.threshold;
    Property<float>& deesserRatio = deesser.ratio;
    Property<float>& deesserAttack = deesser.attack;
    Property<float>& deesserRelease = deesser.release;
    Property<float>& deesserGain = deesser.gain;
    Property<float>& deesserFrequency = deesser.frequency;

    // Pan
    Property<bool>& channelPanOn = panning.on;
    Property<float>& channelPan = panning.pan;
    Property<float>& channelPanL = panning.panL;
    Property<float>& channelPanR = panning.panR;

    // The members of each group, in the order of the tree properties' membersOf
    // (ChannelSyncProperties.h), with which the bridges pair them one by one.
    auto highPassMembers() { return HighPassPropertyGroup::membersOf (hpf); }
    auto equaliserMembers() { return EqPropertyGroup::membersOf (eq); }
    auto deesserMembers() { return DeesserPropertyGroup::membersOf (deesser); }
    auto panMembers() { return PanningPropertyGroup::membersOf (panning); }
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

    AuxiliaryState (const AuxiliaryState&) = delete;
    AuxiliaryState& operator= (const AuxiliaryState&) = delete;
};
