#pragma once

#include "processors/InputProcessingPanel.h"
#include "processors/RotaryKinds.h"

/** Processor page 3 of the microphone audio setup: the APHEX Aural Exciter and the Big
    Bottom together, each with a tune and an amount knob and an "Active" toggle. The power
    switch turns both on or off; a toggle turns only its own processor, and the switch then
    follows (on while either is on) without being applied back to the other one. Knob edits
    reach the record on the host's timer; the third value of each record is never touched.
    Message thread only. */
class InputAphexExciterPanel : public InputProcessingPanel,
                               private juce::Button::Listener
{
public:
    InputAphexExciterPanel (CurrentMicrophone&, Property<DeviceUID>& device, Property<PanelID>& selectedPanel);
    ~InputAphexExciterPanel() override;

    /** Knobs, in grid order: Big Bottom tune, exciter tune, Big Bottom drive, exciter harmonics. */
    enum KnobIndex : size_t
    {
        bigBottomTune = 0,
        exciterTune = 1,
        bigBottomDrive = 2,
        exciterHarmonics = 3
    };

    void pushControlValues() override;
    void setPowered (bool on) override;
    void showDevice() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    ToggleWithHold exciterToggle { nullptr, 0 };
    juce::Label exciterActiveLabel;
    ToggleWithHold bigBottomToggle { nullptr, 0 };
    juce::Label bigBottomActiveLabel;

private:
    void buttonClicked (juce::Button*) override;
    FrequencyRotary& addFrequencyRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);
    void showExciter (const AuralExciterParams&);
    void showBigBottom (const BigBottomParams&);
    void updatePowerSwitch();

    bool updatingFromSwitch = false;
    bool updatingFromToggle = false;
};
