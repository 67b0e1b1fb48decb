#pragma once

#include "processors/ProcessorPanel.h"

/** The de-esser's six knobs, each tied both ways to its own field of the record in use. The
    whole panel fades while the de-esser is off. */
class DeEssControlsBase : public ProcessorPanel
{
public:
    DeEssControlsBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~DeEssControlsBase() override;

    void connectToChannel() override;
    /** Releases every tie to both records. */
    void disconnectFromChannel();
    void updateEnabled (bool on);
    void resized() override;

    ParameterRotary thresholdKnob;
    RatioRotary ratioKnob;
    AttackRotary attackKnob;
    AttackRotary releaseKnob;
    ParameterRotary gainKnob;
    AttackRotary frequencyKnob;

private:
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeEssControlsBase)
};

using DeEssControlsVL = ConsoleProcessorPanel<DeEssControlsBase>;
using DeEssControlsPK = StreamerProcessorPanel<DeEssControlsBase>;
