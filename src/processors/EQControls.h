#pragma once

#include "processors/ProcessorPanel.h"

/** The three equaliser bands: a frequency knob each and a second knob that shows the band's
    gain or its Q, as the console's display mode of the band says. A double-click on a gain or
    Q knob, or a still press of about a second on one, switches the band's mode. Knobs are tied
    both ways to the record in use; a band's knobs are disabled and faded while the equaliser
    or the band is off. */
class EQControlsBase : public ProcessorPanel,
                       public juce::Timer
{
public:
    using EQParamMode = VlSyncTypes::EqParam::EQParamMode;

    /** The press is counted in ticks of this period... */
    static constexpr int holdTickMilliseconds = 30;
    /** ...and the hold completes on the first tick after this much. */
    static constexpr int holdMilliseconds = 1000;
    /** A drag further than this from the press disarms the hold. */
    static constexpr int dragTolerance = 5;

    EQControlsBase (GuiState& eqParamModes, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~EQControlsBase() override;

    void connectToChannel() override;
    void disconnectFromChannel();
    /** Shows each band's on or off look from the record. */
    void updateBandStates (ChannelState& record);

    /** Shows the band's gain knob (mode 0) or Q knob (mode 1); neither for another mode. */
    void showLowParam (EQParamMode mode);
    void showMidParam (EQParamMode mode);
    void showHighParam (EQParamMode mode);

    /** Disarms a pending hold. */
    void cancelHold();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void timerCallback() override;
    void resized() override;

    int getHoldElapsed() const noexcept { return holdElapsed; }

    GuiState& eqParamModes;

    FrequencyRotary lowFrequencyKnob;
    ParameterRotaryWithHold lowGainKnob;
    ParameterRotaryWithHold lowQKnob;
    FrequencyRotary midFrequencyKnob;
    ParameterRotaryWithHold midGainKnob;
    ParameterRotaryWithHold midQKnob;
    FrequencyRotary highFrequencyKnob;
    ParameterRotaryWithHold highGainKnob;
    ParameterRotaryWithHold highQKnob;

private:
    /** The band whose gain or Q knob this is, and the mode that knob switches to. */
    struct ModeSwitch
    {
        Property<EQParamMode>* mode = nullptr;
        int target = 0;
    };

    ModeSwitch modeSwitchFor (const juce::Component* c);
    static void show (ParameterRotary& gain, ParameterRotary& q, EQParamMode mode);

    sigslot::scoped_connection onConnections[4];
    sigslot::scoped_connection modeConnections[3];
    int holdElapsed = 0;
    std::function<void()> holdAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQControlsBase)
};

class EQControlsVL final : public EQControlsBase
{
public:
    EQControlsVL (GuiState& eqParamModes, ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing,
                  Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedInputSelected);

private:
    ConsoleRecordRule rule;
};

class EQControlsPK final : public EQControlsBase
{
public:
    EQControlsPK (GuiState& eqParamModes, Property<int>& sourceType, ChannelState& channelProcessing,
                  ChannelState& hostedDeviceProcessing);

private:
    StreamerRecordRule rule;
};
