#pragma once

#include "processors/ProcessorPanel.h"
#include "model/SyncProperty.h"

/** The noise gate's six knobs over the record's noise gate block. Hold and release are kept in
    seconds but read in milliseconds; the range is kept negated (the knob's 40 is -40). Knobs
    are disabled and faded while the gate is off. */
class NoiseGateControlsBase : public ProcessorPanel
{
public:
    NoiseGateControlsBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~NoiseGateControlsBase() override;

    void connectToChannel() override;
    /** Shows a noise gate block in the knobs. */
    void applyNoiseGateParams (const NoiseGateParams& params);
    void resized() override;

    ParameterRotary thresholdKnob;
    AttackRotary attackKnob;
    AttackRotary holdKnob;
    AttackRotary releaseKnob;
    GateRangeRotary rangeKnob;
    HysteresisRotary hysteresisKnob;

protected:
    /** Puts the range knob back on the default travel. */
    void resetRangeTravel();

private:
    sigslot::scoped_connection paramsConnection;
    std::vector<sigslot::scoped_connection> knobConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseGateControlsBase)
};

using NoiseGateControlsVL = ConsoleProcessorPanel<NoiseGateControlsBase>;

/** The streamer console's noise gate panel; it puts the range knob back on its default travel
    whenever the console reports its board type. */
class NoiseGateControlsPK final : public NoiseGateControlsBase,
                                  private SyncPropertyBase<int>::Listener
{
public:
    NoiseGateControlsPK (SyncTree* tree, Property<int>& sourceType, ChannelState& channelProcessing,
                         ChannelState& hostedDeviceProcessing);
    ~NoiseGateControlsPK() override;

    /** "boardType" of "SYSTEM". */
    SyncProperty<int> boardType;

private:
    void syncPropertyChanged (SyncPropertyBase<int>* property) override;

    StreamerRecordRule rule;
};
