#pragma once

#include "model/ConsoleTypes.h"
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

    DepthSparklePunchInfo (const DepthSparklePunchInfo&) = delete;
    DepthSparklePunchInfo& operator= (const DepthSparklePunchInfo&) = delete;
};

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
    the bridges fill them), then the high-pass, equaliser and de-esser values in their units
    (Hz, dB, ms, ratio, dB per octave) and the pan values. Once bridged, the pan values hold
    the tree's own positions (0 to 1), not percentages. */
struct ChannelState : public DepthSparklePunchInfo,
                      public AphexFxProperties
{
    ChannelState() = default;

    // High-pass
    Property<bool> hpfOn { false };
    Property<bool> hpfLowerOn { false };
    Property<bool> hpfHigherOn { false };
    Property<float> hpfFrequency { 70.0f };
    Property<float> hpfSlope { 12.0f };

    // Equaliser
    Property<bool> eqOn { false };
    Property<bool> eqLowOn { false };
    Property<float> eqLowShelf { 100.0f };
    Property<float> eqLowGain { 0.0f };
    Property<float> eqLowQ { 0.3f };
    Property<bool> eqMidOn { false };
    Property<float> eqMidBell { 400.0f };
    Property<float> eqMidGain { 0.0f };
    Property<float> eqMidQ { 0.5f };
    Property<bool> eqHighOn { false };
    Property<float> eqHighBell { 10000.0f };
    Property<float> eqHighGain { 0.0f };
    Property<float> eqHighQ { 0.3f };

    // De-esser
    Property<bool> deesserOn { false };
    Property<float> deesserThreshold { -20.0f };
    Property<float> deesserRatio { 3.0f };
    Property<float> deesserAttack { 0.7f };
    Property<float> deesserRelease { 210.0f };
    Property<float> deesserGain { 0.0f };
    Property<float> deesserFrequency { 5000.0f };

    // Pan
    Property<bool> channelPanOn { false };
    Property<float> channelPan { 50.0f };
    Property<float> channelPanL { 0.0f };
    Property<float> channelPanR { 100.0f };

    // The fields of each processing group, in the order of the tree properties' membersOf
    // (ChannelSyncProperties.h), with which the bridges pair them one by one.
    auto highPassMembers() { return std::tie (hpfOn, hpfLowerOn, hpfHigherOn, hpfFrequency, hpfSlope); }

    auto equaliserMembers()
    {
        return std::tie (eqOn, eqLowOn, eqLowShelf, eqLowGain, eqLowQ, eqMidOn, eqMidBell, eqMidGain, eqMidQ,
                         eqHighOn, eqHighBell, eqHighGain, eqHighQ);
    }

    auto deesserMembers()
    {
        return std::tie (deesserOn, deesserThreshold, deesserRatio, deesserAttack, deesserRelease, deesserGain, deesserFrequency);
    }

    auto panMembers() { return std::tie (channelPanOn, channelPan, channelPanL, channelPanR); }
};

/** The GUI settings the console keeps: the display mode of each equaliser band. */
struct GuiState
{
    GuiState() = default;

    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeHigh { VlSyncTypes::EqParam::EQParamMode {} };
    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeMid { VlSyncTypes::EqParam::EQParamMode {} };
    Property<VlSyncTypes::EqParam::EQParamMode> eqParamModeLow { VlSyncTypes::EqParam::EQParamMode {} };

    GuiState (const GuiState&) = delete;
    GuiState& operator= (const GuiState&) = delete;
};

/** Kept per source by the streamer console model; nothing bridges it. */
struct AuxiliaryState
{
    AuxiliaryState() = default;

    Property<bool> flag { false };
    Property<juce::uint8> level { 0 };

    AuxiliaryState (const AuxiliaryState&) = delete;
    AuxiliaryState& operator= (const AuxiliaryState&) = delete;
};
