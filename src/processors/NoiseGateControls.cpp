#include "processors/NoiseGateControls.h"

#include "model/ConsoleIds.h"

NoiseGateControlsBase::NoiseGateControlsBase (ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted),
      thresholdKnob (processorKnobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      attackKnob (processorKnobName ("ATTACK"), 0.1f, 1000.0f, "ms"),
      holdKnob (processorKnobName ("HOLD"), 50.0f, 2000.0f, "ms"),
      releaseKnob (processorKnobName ("RELEASE"), 50.0f, 2000.0f, "ms"),
      rangeKnob (processorKnobName ("RANGE"), 0.0f, 100.0f, "dB", false),
      hysteresisKnob (processorKnobName ("HYSTERESIS"), 0.0f, 1.0f, {})
{
    for (auto* knob : std::initializer_list<ParameterRotary*> { &thresholdKnob, &attackKnob, &holdKnob, &releaseKnob, &rangeKnob, &hysteresisKnob })
        addKnob (*knob);

    // Each write copies the block, changes one field in its stored unit and stores it. The
    // knob shows field x knobScale; a value the knob already shows of the stored block (the
    // echo of applyNoiseGateParams) writes nothing, even where the unit round trip is inexact.
    const auto connectWrite = [this] (ParameterRotary& knob, float NoiseGateParams::*field, float knobScale) {
        knobConnections.push_back (knob.value.changed.connect ([this, field, knobScale] (float x) {
            auto& gate = recordInUse().noiseGate;
            auto edited = gate.get();

            if (edited.*field * knobScale == x)
                return;

            edited.*field = x / knobScale;
            gate.set (edited);
        }));
    };

    connectWrite (thresholdKnob, &NoiseGateParams::threshold, 1.0f);
    connectWrite (attackKnob, &NoiseGateParams::attack, 1.0f);
    connectWrite (holdKnob, &NoiseGateParams::hold, 1000.0f);
    connectWrite (releaseKnob, &NoiseGateParams::release, 1000.0f);
    connectWrite (rangeKnob, &NoiseGateParams::range, -1.0f);
    connectWrite (hysteresisKnob, &NoiseGateParams::hysteresis, 1.0f);

    resetRangeTravel();
}

NoiseGateControlsBase::~NoiseGateControlsBase()
{
    paramsConnection.disconnect();
    knobConnections.clear();
}

void NoiseGateControlsBase::resetRangeTravel()
{
    rangeKnob.inverted = false;
    rangeKnob.updateFromValue (rangeKnob.value.get());
}

void NoiseGateControlsBase::connectToChannel()
{
    paramsConnection.disconnect();
    auto& gate = recordInUse().noiseGate;
    paramsConnection = gate.changed.connect ([this] (const NoiseGateParams& p) { applyNoiseGateParams (p); });
    applyNoiseGateParams (gate.get());
}

void NoiseGateControlsBase::applyNoiseGateParams (const NoiseGateParams& params)
{
    const bool on = params.enabled != 0;
    const std::pair<ParameterRotary*, float> shown[] = { { &thresholdKnob, params.threshold },
                                                         { &attackKnob, params.attack },
                                                         { &holdKnob, params.hold * 1000.0f },
                                                         { &releaseKnob, params.release * 1000.0f },
                                                         { &rangeKnob, params.range * -1.0f },
                                                         { &hysteresisKnob, params.hysteresis } };

    for (auto [knob, v] : shown)
    {
        showProcessorOn (*knob, on);
        knob->value.set (v);
    }
}

void NoiseGateControlsBase::resized()
{
    ProcessorGrid (getLocalBounds()).place ({ &thresholdKnob, &attackKnob, &holdKnob, &releaseKnob, &rangeKnob, &hysteresisKnob });
}

//==============================================================================
NoiseGateControlsPK::NoiseGateControlsPK (SyncTree* tree, Property<int>& sourceType, ChannelState& channel, ChannelState& hosted)
    : NoiseGateControlsBase (channel, hosted),
      boardType (tree, { ConsoleIds::SYSTEM }, ConsoleIds::boardType, 0),
      rule (sourceType)
{
    boardType.addListener (this);
    start (rule);
}

NoiseGateControlsPK::~NoiseGateControlsPK()
{
    boardType.removeListener (this);
}

void NoiseGateControlsPK::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &boardType)
        resetRangeTravel();
}
