#pragma once

#include "processors/ProcessorPanel.h"

/** The compressor's knobs: threshold, ratio, attack, release and make-up gain of the record
    in use, shown and written through its compressor block (only the second layout's five
    values; the mode and the first layout travel along untouched). Knobs are disabled and
    faded while the compressor is off. */
class CompressorControlsBase : public ProcessorPanel
{
public:
    CompressorControlsBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~CompressorControlsBase() override;

    void connectToChannel() override;

    /** Shows a compressor block in the knobs. */
    void updateFromParams (CompressorParams params);

    void thresholdChanged (float v);
    void ratioChanged (float v);
    void attackChanged (float v);
    void releaseChanged (float v);
    void gainChanged (float v);

    void resized() override;

    ParameterRotary thresholdKnob;
    RatioRotary ratioKnob;
    AttackRotary attackKnob;
    AttackRotary releaseKnob;
    ParameterRotary gainKnob;

private:
    void write (float CompressorParams::*field, float v);

    sigslot::scoped_connection paramsConnection;
    std::vector<sigslot::scoped_connection> knobConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorControlsBase)
};

/** The main and compact consoles' compressor panel. */
using CompressorControlsVL = ConsoleProcessorPanel<CompressorControlsBase>;
/** The streamer console's compressor panel. */
using CompressorControlsPK = StreamerProcessorPanel<CompressorControlsBase>;
