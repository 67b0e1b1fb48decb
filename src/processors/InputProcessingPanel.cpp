#include "processors/InputProcessingPanel.h"

#include "processors/ProcessorPanel.h"
#include "processors/RotaryKinds.h"
#include "engine/session/DeviceKinds.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"

namespace
{
    const juce::Colour accent { 0xffbdff00 };
    const juce::Colour black { 0xff000000 };

    std::unique_ptr<juce::Drawable> processorImage (const char* name)
    {
        return VelmaroResources::createDrawable (juce::String ("processors/") + name + ".svg");
    }

    void drawFitted (juce::Graphics& g, const std::unique_ptr<juce::Drawable>& image, juce::Rectangle<float> area)
    {
        if (image != nullptr)
            image->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
    }

    /** Sets a knob from its record field, only where it differs (a NaN always differs). */
    void showValue (ParameterRotary& knob, float field)
    {
        if (! (knob.value.get() == field))
            knob.value.set (field);
    }

    void styleCaption (juce::Label& label)
    {
        label.setFont (getFontWithPointHeight (16.0f, true));
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::textColourId, black);
    }
}

//==============================================================================
PowerSwitch::PowerSwitch()
    : ringImage (processorImage ("power-ring")),
      onImage (processorImage ("power-on")),
      offImage (processorImage ("power-off"))
{
    button.setEdgeIndent (3);

    if (auto face = processorImage ("power-button"))
        button.setImages (face.get());

    button.onClick = [this] { powerState.set (! powerState.get()); };
    addAndMakeVisible (button);
    repaintConnection = powerState.changed.connect ([this] (bool) { repaint(); });
}

PowerSwitch::~PowerSwitch() = default;

void PowerSwitch::resized()
{
    button.setBounds (14, 110, 57, 57);
}

void PowerSwitch::paint (juce::Graphics& g)
{
    drawFitted (g, ringImage, { 31.0f, 70.0f, 23.0f, 23.0f });
    drawFitted (g, powerState.get() ? onImage : offImage, { 21.0f, 180.0f, 43.0f, 43.0f });
}

//==============================================================================
InputProcessingPanel::Navigation::Navigation (Property<PanelID>& selected, const juce::String& titleText, PanelID nextPage,
                                              PanelID previousPage)
    : selectedPanel (selected),
      title (titleText),
      next (nextPage),
      previous (previousPage)
{
    for (auto [b, image] : { std::pair { &previousButton, "arrow-left" }, std::pair { &nextButton, "arrow-right" } })
    {
        b->setEdgeIndent (7);

        if (auto arrow = processorImage (image))
            b->setImages (arrow.get());

        addAndMakeVisible (*b);
    }

    previousButton.onClick = [this] { selectedPanel.set (previous); };
    nextButton.onClick = [this] { selectedPanel.set (next); };
}

InputProcessingPanel::Navigation::~Navigation() = default;

void InputProcessingPanel::Navigation::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto c = juce::jmin (w, h);
    previousButton.setBounds (0, 0, c, h);
    const auto c2 = juce::jmin (w - c, h);
    nextButton.setBounds (w - c2, 0, c2, h);
}

void InputProcessingPanel::Navigation::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (black);
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (accent);
    g.setFont (getFontWithPointHeight (17.0f, true));
    g.drawText (title.toUpperCase(), area, juce::Justification::centred, true);
}

//==============================================================================
InputProcessingPanel::InputProcessingPanel (CurrentMicrophone& m, Property<DeviceUID>& deviceKey, Property<PanelID>& selectedPanel,
                                            const juce::String& title, PanelID next, PanelID previous, int topOffset)
    : microphone (m),
      device (deviceKey),
      powerSwitch (std::make_unique<PowerSwitch>()),
      navigation (std::make_unique<Navigation> (selectedPanel, juce::translate (title), next, previous)),
      controlsTopOffset (topOffset),
      logoImage (processorImage ("faceplate-logo")),
      barImage (processorImage ("faceplate-bar")),
      topFittingImage (processorImage ("fitting-top")),
      bottomFittingImage (processorImage ("fitting-bottom"))
{
    addAndMakeVisible (*powerSwitch);
    addAndMakeVisible (*navigation);

    // The page shows its microphone as it comes on screen and as the microphone moves; the
    // values it follows in between come through the derived page's own slots.
    auto showWhileShown = [this] {
        if (showsDevice())
            showDevice();
    };
    shownConnection = shown.changed.connect ([showWhileShown] (bool) { showWhileShown(); });
    movedConnection = microphone.moved.connect (showWhileShown);
    powerConnection = powerSwitch->powerState.changed.connect ([this] (bool on) { setPowered (on); });
}

InputProcessingPanel::~InputProcessingPanel()
{
    shownConnection.disconnect();
    powerConnection.disconnect();
    movedConnection.disconnect();
}

ParameterRotary& InputProcessingPanel::addParameterRotary (const juce::String& name, float minimum, float maximum,
                                                           const juce::String& suffix)
{
    return addRotary<ParameterRotary> (name, minimum, maximum, suffix, (int) ParameterRotary::labelsRight);
}

void InputProcessingPanel::styleRotary (ParameterRotary& knob)
{
    knob.setOwnedComponent (createProcessorKnobThumb());
    knob.setValueColour (accent);
    knob.setTrackColour (black);
    knob.setKnobColour (black);
    knob.nameLabel.setColour (juce::Label::textColourId, black);
    knob.valueLabel.setColour (juce::Label::textColourId, juce::Colour (0xff6b6b6b));
    addAndMakeVisible (knob);
}

void InputProcessingPanel::resized()
{
    auto area = controlsBox.reduced (27);
    area.removeFromTop (controlsTopOffset + 50);
    const auto halfWidth = area.getWidth() / 2;

    juce::Rectangle<int> lastCell, row;
    int placed = 0;

    for (auto& knob : rotaries)
    {
        if (! knob->isVisible())
        {
            knob->setBounds (lastCell);
            continue;
        }

        if (placed % 2 == 0)
            row = area.removeFromTop (53);

        lastCell = row.removeFromLeft (juce::jmin (row.getWidth(), halfWidth));
        knob->setBounds (lastCell);

        if (++placed % 2 == 0)
            area.removeFromTop (10);
    }

    powerSwitch->setBounds (263, 7, 86, 280);
    navigation->setBounds (378, 28, 312, 40);
}

void InputProcessingPanel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto top = juce::jmin (h, 287);
    g.setColour (juce::Colour (0xffd4d7d6));
    g.fillRect (0, 0, w, top);
    g.setColour (juce::Colour (0xff6d6f6e));
    g.fillRect (0, top, w, h - top);

    g.setColour (juce::Colour (0xff262813));
    g.fillRoundedRectangle (54.0f, 127.0f, 146.0f, 30.0f, 12.0f);
    drawFitted (g, logoImage, { 63.0f, 136.0f, 128.0f, 12.0f });

    for (auto x : { 248.0f, 348.0f })
        drawFitted (g, barImage, { x, 0.0f, 14.5f, 290.0f });

    for (auto x : { 437.0f, 611.0f })
    {
        drawFitted (g, topFittingImage, { x, 0.0f, 16.0f, 15.0f });
        drawFitted (g, bottomFittingImage, { x, 280.0f, 16.0f, 15.0f });
    }
}

//==============================================================================
InputCompressorPanel::InputCompressorPanel (CurrentMicrophone& m, Property<DeviceUID>& deviceKey, Property<PanelID>& selectedPanel)
    : InputProcessingPanel (m, deviceKey, selectedPanel, "Compressor", noiseGatePage, exciterPage, 0)
{
    addParameterRotary ("Threshold", -60.0f, 0.0f, "dB");
    addRotary<RatioRotary> ("Ratio", 1.5f, 4.5f, ":1");
    addRotary<AttackRotary> ("Attack", 0.1f, 10.0f, "ms");
    addRotary<AttackRotary> ("Release", 5.0f, 200.0f, "ms");
    addParameterRotary ("Gain", 0.0f, 9.0f, "dB");

    microphoneConnections.push_back (
        microphone.state().aphexFx[0].compressor.changed.connect (whileShown ([this] (const CompressorParams& p) { applyParameters (p); })));
}

InputCompressorPanel::~InputCompressorPanel()
{
    microphoneConnections.clear();
}

void InputCompressorPanel::showDevice()
{
    applyParameters (microphone.state().aphexFx[0].compressor.get());
}

void InputCompressorPanel::applyParameters (const CompressorParams& p)
{
    powerSwitch->powerState.set (p.enabled != 0);

    const float fields[] = { p.threshold, p.ratio, p.attack, p.release, p.makeUpGain };

    for (size_t i = 0; i < rotaries.size(); ++i)
    {
        showValue (*rotaries[i], fields[i]);
        rotaries[i]->setEnabled (p.enabled != 0);
    }
}

void InputCompressorPanel::setPowered (bool on)
{
    if (auto* mic = microphone.held())
        setParamsEnabled (mic->aphexFx[0].compressor, on);
}

void InputCompressorPanel::pushControlValues()
{
    auto* mic = microphone.held();

    if (mic == nullptr)
        return;

    auto p = mic->aphexFx[0].compressor.get();
    p.threshold = rotaries[0]->value.get();
    p.ratio = rotaries[1]->value.get();
    p.attack = rotaries[2]->value.get();
    p.release = rotaries[3]->value.get();
    p.makeUpGain = rotaries[4]->value.get();
    mic->aphexFx[0].compressor.set (p);
}

//==============================================================================
InputNoiseGatePanel::InputNoiseGatePanel (CurrentMicrophone& m, Property<DeviceUID>& deviceKey, Property<PanelID>& selectedPanel)
    : InputProcessingPanel (m, deviceKey, selectedPanel, "Noise Gate", highPassPage, compressorPage, 0)
{
    addParameterRotary ("Threshold", -60.0f, 0.0f, "dB");
    addRotary<AttackRotary> ("Attack", 0.1f, 1000.0f, "ms");
    addRotary<AttackRotary> ("Hold", 0.05f, 2.0f, "s");
    addRotary<AttackRotary> ("Release", 0.05f, 2.0f, "s");
    addRotary<GateRangeRotary> ("Range", 0.0f, 100.0f, "dB", true);
    addRotary<HysteresisRotary> ("Hysteresis", 0.0f, 1.0f, juce::String());

    microphoneConnections.push_back (
        microphone.state().aphexFx[0].noiseGate.changed.connect (whileShown ([this] (const NoiseGateParams& p) { applyParameters (p); })));
}

InputNoiseGatePanel::~InputNoiseGatePanel()
{
    microphoneConnections.clear();
}

void InputNoiseGatePanel::showDevice()
{
    applyParameters (microphone.state().aphexFx[0].noiseGate.get());
}

void InputNoiseGatePanel::applyParameters (const NoiseGateParams& p)
{
    powerSwitch->powerState.set (p.enabled != 0);

    const float fields[] = { p.threshold, p.attack, p.hold, p.release, -p.range, p.hysteresis };

    for (size_t i = 0; i < rotaries.size(); ++i)
    {
        showValue (*rotaries[i], fields[i]);
        rotaries[i]->setEnabled (p.enabled != 0);
    }
}

void InputNoiseGatePanel::setPowered (bool on)
{
    if (auto* mic = microphone.held())
        setParamsEnabled (mic->aphexFx[0].noiseGate, on);
}

void InputNoiseGatePanel::pushControlValues()
{
    auto* mic = microphone.held();

    if (mic == nullptr)
        return;

    auto p = mic->aphexFx[0].noiseGate.get();
    p.threshold = rotaries[0]->value.get();
    p.attack = rotaries[1]->value.get();
    p.hold = rotaries[2]->value.get();
    p.release = rotaries[3]->value.get();
    p.range = -rotaries[4]->value.get();
    p.hysteresis = rotaries[5]->value.get();
    mic->aphexFx[0].noiseGate.set (p);
}

//==============================================================================
InputHighPassPanel::InputHighPassPanel (CurrentMicrophone& m, Property<DeviceUID>& deviceKey, Property<PanelID>& selectedPanel)
    : InputProcessingPanel (m, deviceKey, selectedPanel, "High-Pass Filter", exciterPage, noiseGatePage, 70)
{
    for (auto* toggle : { &lowCutToggle, &highCutToggle })
    {
        toggle->onColour = accent;
        toggle->addListener (this);
    }

    styleCaption (lowCutLabel);
    styleCaption (highCutLabel);
    highCutLabel.setText ("150 Hz", juce::dontSendNotification);

    addAndMakeVisible (lowCutToggle);
    addAndMakeVisible (lowCutLabel);
    addChildComponent (highCutToggle);
    addChildComponent (highCutLabel);

    microphoneConnections.push_back (
        microphone.state().highPassFilter[0].changed.connect (whileShown ([this] (HighPassFiltrable v) { applyHighPass (v); })));
}

InputHighPassPanel::~InputHighPassPanel()
{
    microphoneConnections.clear();
    lowCutToggle.removeListener (this);
    highCutToggle.removeListener (this);
}

void InputHighPassPanel::showDevice()
{
    const auto talvo = device.get().kind == DeviceKind::talvoUsb;
    lowCutLabel.setText (talvo ? "60 Hz" : "75 Hz", juce::dontSendNotification);
    highCutToggle.setVisible (! talvo);
    highCutLabel.setVisible (! talvo);

    applyHighPass (microphone.state().highPassFilter[0].get());
}

void InputHighPassPanel::applyHighPass (HighPassFiltrable value)
{
    const auto wasUpdating = updating;
    updating = true;
    powerSwitch->powerState.set (value != 0);
    lowCutToggle.setToggleState (value == 1, juce::dontSendNotification);
    highCutToggle.setToggleState (value == 2, juce::dontSendNotification);
    updating = wasUpdating;
}

void InputHighPassPanel::setPowered (bool on)
{
    if (updating)
        return;

    if (auto* mic = microphone.held())
        mic->highPassFilter[0].set (HighPassFiltrable (on ? 1 : 0));
}

void InputHighPassPanel::buttonClicked (juce::Button* button)
{
    auto* mic = microphone.held();

    if (mic == nullptr)
        return;

    auto& filter = mic->highPassFilter[0];
    const int choice = button == &lowCutToggle ? 1 : 2;
    filter.set (HighPassFiltrable (filter.get() == choice ? 0 : choice));
}

void InputHighPassPanel::resized()
{
    InputProcessingPanel::resized();
    lowCutToggle.setBounds (463, 122, 36, 36);
    lowCutLabel.setBounds (514, 122, 90, 36);
    highCutToggle.setBounds (463, 175, 36, 36);
    highCutLabel.setBounds (514, 175, 90, 36);
}
