#include "processors/CompressorControls.h"

//==============================================================================
CompressorControlsBase::CompressorControlsBase (ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted),
      thresholdKnob (processorKnobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      ratioKnob (processorKnobName ("RATIO"), 1.5f, 4.5f, ":1"),
      attackKnob (processorKnobName ("ATTACK"), 0.1f, 10.0f, "ms"),
      releaseKnob (processorKnobName ("RELEASE"), 5.0f, 200.0f, "ms"),
      gainKnob (processorKnobName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight)
{
    for (auto* knob : std::initializer_list<ParameterRotary*> { &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob, &gainKnob })
        addKnob (*knob);

    knobConnections.push_back (thresholdKnob.value.changed.connect ([this] (float v) { thresholdChanged (v); }));
    knobConnections.push_back (ratioKnob.value.changed.connect ([this] (float v) { ratioChanged (v); }));
    knobConnections.push_back (attackKnob.value.changed.connect ([this] (float v) { attackChanged (v); }));
    knobConnections.push_back (releaseKnob.value.changed.connect ([this] (float v) { releaseChanged (v); }));
    knobConnections.push_back (gainKnob.value.changed.connect ([this] (float v) { gainChanged (v); }));
}

CompressorControlsBase::~CompressorControlsBase()
{
    paramsConnection.disconnect();
    knobConnections.clear();
}

void CompressorControlsBase::connectToChannel()
{
    paramsConnection.disconnect();
    auto& compressor = recordInUse().compressor;
    paramsConnection = compressor.changed.connect ([this] (const CompressorParams& p) { updateFromParams (p); });
    updateFromParams (compressor.get());
}

void CompressorControlsBase::updateFromParams (CompressorParams params)
{
    const bool on = params.enabled != 0;
    const std::pair<ParameterRotary*, float> shown[] = { { &thresholdKnob, params.threshold },
                                                         { &ratioKnob, params.ratio },
                                                         { &attackKnob, params.attack },
                                                         { &releaseKnob, params.release },
                                                         { &gainKnob, params.makeUpGain } };

    for (auto [knob, field] : shown)
    {
        showProcessorOn (*knob, on);
        knob->value.set (field);
    }
}

void CompressorControlsBase::write (float CompressorParams::*field, float v)
{
    auto& compressor = recordInUse().compressor;
    const auto stored = compressor.get();
    auto edited = stored;
    edited.*field = v;

    if (edited != stored)
    {
        compressor.set (edited);
        return;
    }

    // The record compares only the layout its mode names, so outside the second layout an
    // edit may not be stored at all: then the knobs must not keep showing it.
    if (! (stored.*field == v))
        updateFromParams (stored);
}

void CompressorControlsBase::thresholdChanged (float v) { write (&CompressorParams::threshold, v); }
void CompressorControlsBase::ratioChanged (float v) { write (&CompressorParams::ratio, v); }
void CompressorControlsBase::attackChanged (float v) { write (&CompressorParams::attack, v); }
void CompressorControlsBase::releaseChanged (float v) { write (&CompressorParams::release, v); }
void CompressorControlsBase::gainChanged (float v) { write (&CompressorParams::makeUpGain, v); }

void CompressorControlsBase::resized()
{
    ProcessorGrid (getLocalBounds()).place ({ &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob, &gainKnob });
}

//==============================================================================
