#include "processors/EQControls.h"

namespace
{
    const auto noAction = [] {};
}

EQControlsBase::EQControlsBase (GuiState& modes, ChannelState& channel, ChannelState& hosted)
    : ProcessorPanel (channel, hosted),
      eqParamModes (modes),
      lowFrequencyKnob (processorKnobName ("LOW BELL"), 20.0f, 200.0f, "Hz"),
      lowGainKnob (processorKnobName ("LOW GAIN"), -12.0f, 12.0f, "dB"),
      lowQKnob (processorKnobName ("LOW Q"), 0.1f, 10.0f, {}),
      midFrequencyKnob (processorKnobName ("MID BELL"), 200.0f, 2000.0f, "Hz"),
      midGainKnob (processorKnobName ("MID GAIN"), -12.0f, 12.0f, "dB"),
      midQKnob (processorKnobName ("MID Q"), 0.1f, 10.0f, {}),
      highFrequencyKnob (processorKnobName ("HIGH BELL"), 2000.0f, 12000.0f, "Hz"),
      highGainKnob (processorKnobName ("HIGH GAIN"), -12.0f, 12.0f, "dB"),
      highQKnob (processorKnobName ("HIGH Q"), 0.1f, 10.0f, {}),
      holdAction (noAction)
{
    boundKnobs = { { &lowFrequencyKnob, groupField<&ChannelState::eq, &EqPropertyGroup::lowShelf> }, { &lowGainKnob, groupField<&ChannelState::eq, &EqPropertyGroup::lowGain> }, { &lowQKnob, groupField<&ChannelState::eq, &EqPropertyGroup::lowQ> }, { &midFrequencyKnob, groupField<&ChannelState::eq, &EqPropertyGroup::midBell> }, { &midGainKnob, groupField<&ChannelState::eq, &EqPropertyGroup::midGain> }, { &midQKnob, groupField<&ChannelState::eq, &EqPropertyGroup::midQ> }, { &highFrequencyKnob, groupField<&ChannelState::eq, &EqPropertyGroup::highBell> }, { &highGainKnob, groupField<&ChannelState::eq, &EqPropertyGroup::highGain> }, { &highQKnob, groupField<&ChannelState::eq, &EqPropertyGroup::highQ> } };

    for (auto& b : boundKnobs)
    {
        styleProcessorRotary (*b.knob);

        if (dynamic_cast<ParameterRotaryWithHold*> (b.knob) != nullptr)
            b.knob->addMouseListener (this, true);

        addAndMakeVisible (*b.knob);
    }

    showHighParam (eqParamModes.eqParamModeHigh.get());
    showMidParam (eqParamModes.eqParamModeMid.get());
    showLowParam (eqParamModes.eqParamModeLow.get());

    modeConnections[0] = eqParamModes.eqParamModeHigh.changed.connect ([this] (EQParamMode m) { showHighParam (m); });
    modeConnections[1] = eqParamModes.eqParamModeMid.changed.connect ([this] (EQParamMode m) { showMidParam (m); });
    modeConnections[2] = eqParamModes.eqParamModeLow.changed.connect ([this] (EQParamMode m) { showLowParam (m); });
}

EQControlsBase::~EQControlsBase()
{
    disconnectFromChannel();

    for (auto& c : modeConnections)
        c.disconnect();

    cancelHold();
    stopTimer();

    for (auto& b : boundKnobs)
        b.knob->removeMouseListener (this);
}

void EQControlsBase::connectToChannel()
{
    disconnectFromChannel();
    auto& record = recordInUse();
    bindKnobsTo (record);

    int i = 0;
    for (auto* flag : { &record.eq.on, &record.eq.lowOn, &record.eq.midOn, &record.eq.highOn })
        onConnections[i++] = flag->changed.connect ([this] (bool) { updateBandStates (recordInUse()); });

    updateBandStates (record);
}

void EQControlsBase::disconnectFromChannel()
{
    for (auto& c : onConnections)
        c.disconnect();

    unbindKnobs();
}

void EQControlsBase::updateBandStates (ChannelState& record)
{
    const bool eqOn = record.eq.on.get();
    const bool low = eqOn && record.eq.lowOn.get();
    const bool mid = eqOn && record.eq.midOn.get();
    const bool high = eqOn && record.eq.highOn.get();

    for (auto* knob : std::initializer_list<ParameterRotary*> { &lowFrequencyKnob, &lowGainKnob, &lowQKnob })
        showProcessorOn (*knob, low);

    for (auto* knob : std::initializer_list<ParameterRotary*> { &midFrequencyKnob, &midGainKnob, &midQKnob })
        showProcessorOn (*knob, mid);

    for (auto* knob : std::initializer_list<ParameterRotary*> { &highFrequencyKnob, &highGainKnob, &highQKnob })
        showProcessorOn (*knob, high);
}

void EQControlsBase::show (ParameterRotary& gain, ParameterRotary& q, EQParamMode mode)
{
    gain.setVisible ((int) mode == 0);
    q.setVisible ((int) mode == 1);
}

void EQControlsBase::showLowParam (EQParamMode mode) { show (lowGainKnob, lowQKnob, mode); }
void EQControlsBase::showMidParam (EQParamMode mode) { show (midGainKnob, midQKnob, mode); }
void EQControlsBase::showHighParam (EQParamMode mode) { show (highGainKnob, highQKnob, mode); }

//==============================================================================
EQControlsBase::ModeSwitch EQControlsBase::modeSwitchFor (const juce::Component* c)
{
    if (c == &lowGainKnob) return { &eqParamModes.eqParamModeLow, 1 };
    if (c == &lowQKnob) return { &eqParamModes.eqParamModeLow, 0 };
    if (c == &midGainKnob) return { &eqParamModes.eqParamModeMid, 1 };
    if (c == &midQKnob) return { &eqParamModes.eqParamModeMid, 0 };
    if (c == &highGainKnob) return { &eqParamModes.eqParamModeHigh, 1 };
    if (c == &highQKnob) return { &eqParamModes.eqParamModeHigh, 0 };
    return {};
}

void EQControlsBase::mouseDown (const juce::MouseEvent& e)
{
    // A press elsewhere (a knob's label, the background) restarts the count but arms nothing
    // new: what runs is what the action already holds.
    if (auto s = modeSwitchFor (e.originalComponent); s.mode != nullptr)
        holdAction = [s] { s.mode->set ((EQParamMode) s.target); };

    holdElapsed = 0;
    startTimer (holdTickMilliseconds);
}

void EQControlsBase::mouseDrag (const juce::MouseEvent& e)
{
    if (e.getDistanceFromDragStart() > dragTolerance)
        cancelHold();
}

void EQControlsBase::mouseUp (const juce::MouseEvent&)
{
    cancelHold();
}

void EQControlsBase::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (auto s = modeSwitchFor (e.originalComponent); s.mode != nullptr)
        s.mode->set ((EQParamMode) s.target);
}

void EQControlsBase::timerCallback()
{
    if (holdElapsed > holdMilliseconds)
    {
        stopTimer();
        holdElapsed = 0;
        holdAction();
    }
    else
    {
        holdElapsed += holdTickMilliseconds;
    }
}

void EQControlsBase::cancelHold()
{
    if (isTimerRunning())
        stopTimer();

    holdElapsed = 0;
    holdAction = noAction;
}

void EQControlsBase::resized()
{
    const ProcessorGrid grid (getLocalBounds());
    highFrequencyKnob.setBounds (grid.cell (0, 0));
    midFrequencyKnob.setBounds (grid.cell (1, 0));
    lowFrequencyKnob.setBounds (grid.cell (2, 0));

    for (auto* knob : std::initializer_list<ParameterRotary*> { &highGainKnob, &highQKnob })
        knob->setBounds (grid.cell (0, 1));

    for (auto* knob : std::initializer_list<ParameterRotary*> { &midGainKnob, &midQKnob })
        knob->setBounds (grid.cell (1, 1));

    for (auto* knob : std::initializer_list<ParameterRotary*> { &lowGainKnob, &lowQKnob })
        knob->setBounds (grid.cell (2, 1));
}

//==============================================================================
EQControlsVL::EQControlsVL (GuiState& modes, ChannelState& channel, ChannelState& hosted, Property<bool>& hostedDeviceHasProcessing,
                            Property<bool>& hostedInputSelected)
    : EQControlsBase (modes, channel, hosted),
      rule (hostedDeviceHasProcessing, hostedInputSelected)
{
    start (rule);
}

EQControlsPK::EQControlsPK (GuiState& modes, Property<int>& sourceType, ChannelState& channel, ChannelState& hosted)
    : EQControlsBase (modes, channel, hosted),
      rule (sourceType)
{
    start (rule);
}
