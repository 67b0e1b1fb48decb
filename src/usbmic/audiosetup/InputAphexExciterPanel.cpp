#include "usbmic/audiosetup/InputAphexExciterPanel.h"

#include "ui/toolkit/fonts/FontFactory.h"

namespace
{
    /** Sets a knob from its record field where it differs, and enables it with the processor. */
    void showKnob (ParameterRotary& knob, float field, bool on)
    {
        if (! (knob.value.get() == field))
            knob.value.set (field);

        knob.setEnabled (on);
    }

    /** Restores a guard to what it was when the scope began. */
    struct ScopedFlag
    {
        explicit ScopedFlag (bool& f) : flag (f), previous (f) { flag = true; }
        ~ScopedFlag() { flag = previous; }
        bool& flag;
        const bool previous;
    };
}

InputAphexExciterPanel::InputAphexExciterPanel (CurrentMicrophone& m, Property<DeviceUID>& deviceKey, Property<PanelID>& selectedPanel)
    : InputProcessingPanel (m, deviceKey, selectedPanel, "Exciter", compressorPage, highPassPage, 63)
{
    addFrequencyRotary ("Tune", 60.0f, 312.0f, "Hz");
    addFrequencyRotary ("Tune", 600.0f, 5000.0f, "Hz");
    addParameterRotary ("Drive", 0.0f, 100.0f, "%");
    addParameterRotary ("Harmonics", 0.0f, 100.0f, "%");

    for (auto* toggle : { &exciterToggle, &bigBottomToggle })
    {
        toggle->onColour = juce::Colour (0xffbdff00);
        toggle->addListener (this);
        addAndMakeVisible (*toggle);
    }

    for (auto* label : { &exciterActiveLabel, &bigBottomActiveLabel })
    {
        label->setText (juce::translate ("Active"), juce::dontSendNotification);
        label->setFont (getFontWithPointHeight (16.0f, true));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
        addAndMakeVisible (*label);
    }

    auto& fx = microphone.state().aphexFx[0];
    microphoneConnections.push_back (fx.auralExciter.changed.connect (whileShown ([this] (const AuralExciterParams& p) { showExciter (p); })));
    microphoneConnections.push_back (fx.bigBottom.changed.connect (whileShown ([this] (const BigBottomParams& p) { showBigBottom (p); })));
}

InputAphexExciterPanel::~InputAphexExciterPanel()
{
    microphoneConnections.clear();
    exciterToggle.removeListener (this);
    bigBottomToggle.removeListener (this);
}

FrequencyRotary& InputAphexExciterPanel::addFrequencyRotary (const juce::String& name, float minimum, float maximum,
                                                             const juce::String& suffix)
{
    return addRotary<FrequencyRotary> (name, minimum, maximum, suffix);
}

void InputAphexExciterPanel::showDevice()
{
    const auto& fx = microphone.state().aphexFx[0];
    showExciter (fx.auralExciter.get());
    showBigBottom (fx.bigBottom.get());
}

void InputAphexExciterPanel::showExciter (const AuralExciterParams& p)
{
    updatePowerSwitch();
    exciterToggle.setToggleState (p.enabled != 0, juce::dontSendNotification);
    showKnob (*rotaries[exciterTune], p.tune, p.enabled != 0);
    showKnob (*rotaries[exciterHarmonics], p.mix, p.enabled != 0);
}

void InputAphexExciterPanel::showBigBottom (const BigBottomParams& p)
{
    updatePowerSwitch();
    bigBottomToggle.setToggleState (p.enabled != 0, juce::dontSendNotification);
    showKnob (*rotaries[bigBottomTune], p.tune, p.enabled != 0);
    showKnob (*rotaries[bigBottomDrive], p.drive, p.enabled != 0);
}

void InputAphexExciterPanel::updatePowerSwitch()
{
    if (updatingFromSwitch)
        return;

    // The switch follows the record here; it must not be applied back, or binding to a
    // microphone with only one processor on would switch the other one on too.
    ScopedFlag following (updatingFromToggle);
    const auto& fx = microphone.state().aphexFx[0];
    powerSwitch->powerState.set (fx.auralExciter.get().enabled != 0 || fx.bigBottom.get().enabled != 0);
}

void InputAphexExciterPanel::setPowered (bool on)
{
    if (updatingFromToggle)
        return;

    auto* record = microphone.held();

    if (record == nullptr)
        return;

    ScopedFlag guard (updatingFromSwitch);
    setParamsEnabled (record->aphexFx[0].auralExciter, on);
    setParamsEnabled (record->aphexFx[0].bigBottom, on);
}

void InputAphexExciterPanel::buttonClicked (juce::Button* button)
{
    auto* record = microphone.held();

    if (record == nullptr)
        return;

    ScopedFlag guard (updatingFromToggle);

    if (button == &exciterToggle)
        toggleParamsEnabled (record->aphexFx[0].auralExciter);
    else if (button == &bigBottomToggle)
        toggleParamsEnabled (record->aphexFx[0].bigBottom);
}

void InputAphexExciterPanel::pushControlValues()
{
    auto* record = microphone.held();

    if (record == nullptr)
        return;

    auto exciter = record->aphexFx[0].auralExciter.get();
    exciter.mix = rotaries[exciterHarmonics]->value.get();
    exciter.tune = rotaries[exciterTune]->value.get();
    record->aphexFx[0].auralExciter.set (exciter);

    auto bigBottom = record->aphexFx[0].bigBottom.get();
    bigBottom.drive = rotaries[bigBottomDrive]->value.get();
    bigBottom.tune = rotaries[bigBottomTune]->value.get();
    record->aphexFx[0].bigBottom.set (bigBottom);
}

void InputAphexExciterPanel::paint (juce::Graphics& g)
{
    InputProcessingPanel::paint (g);
    g.setColour (juce::Colour (0xff121212));
    g.setFont (getFontWithPointHeight (18.0f, true));
    g.drawText ("BIG BOTTOM", juce::Rectangle<int> (362, 70, 163, 26), juce::Justification::centred, true);
    g.drawText ("AURAL EXCITER", juce::Rectangle<int> (539, 70, 163, 26), juce::Justification::centredLeft, true);
}

void InputAphexExciterPanel::resized()
{
    InputProcessingPanel::resized();
    bigBottomToggle.setBounds (398, 103, 36, 36);
    bigBottomActiveLabel.setBounds (449, 103, 90, 36);
    exciterToggle.setBounds (540, 103, 36, 36);
    exciterActiveLabel.setBounds (591, 103, 90, 36);
}
