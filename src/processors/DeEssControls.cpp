#include "processors/DeEssControls.h"

DeEssControlsBase::DeEssControlsBase (ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted),
      thresholdKnob (processorKnobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      ratioKnob (processorKnobName ("RATIO"), 1.0f, 10.0f, ":1"),
      attackKnob (processorKnobName ("ATTACK"), 0.1f, 10.0f, "ms"),
      releaseKnob (processorKnobName ("RELEASE"), 50.0f, 2000.0f, "ms"),
      gainKnob (processorKnobName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight),
      frequencyKnob (processorKnobName ("FREQUENCY"), 1000.0f, 8000.0f, "Hz")
{
    boundKnobs = { { &thresholdKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::threshold> }, { &ratioKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::ratio> }, { &attackKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::attack> }, { &releaseKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::release> }, { &gainKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::gain> }, { &frequencyKnob, groupField<&ChannelState::deesser, &DeesserPropertyGroup::frequency> } };

    for (auto& b : boundKnobs)
        addKnob (*b.knob);
}

DeEssControlsBase::~DeEssControlsBase()
{
    disconnectFromChannel();
}

void DeEssControlsBase::connectToChannel()
{
    disconnectFromChannel();
    auto& record = recordInUse();
    bindKnobsTo (record);
    enabledConnection = record.deesser.on.changed.connect ([this] (bool on) { updateEnabled (on); });
    updateEnabled (record.deesser.on.get());
}

void DeEssControlsBase::disconnectFromChannel()
{
    enabledConnection.disconnect();
    unbindKnobs();
}

void DeEssControlsBase::updateEnabled (bool on)
{
    for (auto& b : boundKnobs)
        b.knob->setEnabled (on);

    // This panel fades as a whole, not knob by knob.
    setAlpha (on ? 1.0f : 0.4f);
}

void DeEssControlsBase::resized()
{
    ProcessorGrid (getLocalBounds()).place ({ &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob, &gainKnob, &frequencyKnob });
}

//==============================================================================
