#include "processors/AphexDynamicsPanels.h"

namespace
{
    /** The knobs the compressor and the de-esser both have, each on its parameter of the
        panel's group, in the order they are shown. */
    template <typename Panel, typename AddKnob>
    void addCompressionKnobs (Panel& panel, AddKnob&& addKnob)
    {
        addKnob (panel.thresholdKnob, panel.parameters.threshold);
        addKnob (panel.ratioKnob, panel.parameters.ratio);
        addKnob (panel.attackKnob, panel.parameters.attack);
        addKnob (panel.releaseKnob, panel.parameters.release);
        addKnob (panel.gainKnob, panel.parameters.gain);
    }
}

//==============================================================================
AphexZazorudazPanel::AphexZazorudazPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      thresholdKnob (AphexPanelParts::knobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      attackKnob (AphexPanelParts::knobName ("ATTACK"), 0.1f, 10.0f, "ms"),
      releaseKnob (AphexPanelParts::knobName ("RELEASE"), 5.0f, 200.0f, "ms"),
      gainKnob (AphexPanelParts::knobName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight),
      graphView (AphexPanelParts::graphColour)
{
    addKnob (thresholdKnob, parameters.threshold);
    addKnob (attackKnob, parameters.attack);
    addKnob (releaseKnob, parameters.release);
    addKnob (gainKnob, parameters.gain);

    // The master stage compresses at 3:1 whatever its group says.
    graphView.ratio.set (3.0f);
    parameters.threshold.bindTo (graphView.threshold);
    parameters.gain.bindTo (graphView.gain);
    level.bindTo (graphView.level);
    addGraph (graphView);
}

AphexZazorudazPanel::~AphexZazorudazPanel() = default;

void AphexZazorudazPanel::layoutControls (juce::Rectangle<int> area)
{
    AphexPanelParts::layoutKnobGrid (area, { &thresholdKnob, &attackKnob, &releaseKnob, &gainKnob });
}

//==============================================================================
AphexCompressorPanel::AphexCompressorPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      thresholdKnob (AphexPanelParts::knobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      ratioKnob (AphexPanelParts::knobName ("RATIO"), 1.5f, 4.5f, ":1"),
      attackKnob (AphexPanelParts::knobName ("ATTACK"), 0.1f, 10.0f, "ms"),
      releaseKnob (AphexPanelParts::knobName ("RELEASE"), 5.0f, 200.0f, "ms"),
      gainKnob (AphexPanelParts::knobName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight),
      graphView (AphexPanelParts::graphColour)
{
    addCompressionKnobs (*this, [this] (ParameterRotary& knob, Property<float>& parameter) { addKnob (knob, parameter); });

    parameters.threshold.bindTo (graphView.threshold);
    parameters.ratio.bindTo (graphView.ratio);
    parameters.gain.bindTo (graphView.gain);
    level.bindTo (graphView.level);
    addGraph (graphView);
}

AphexCompressorPanel::~AphexCompressorPanel() = default;

void AphexCompressorPanel::processorEnabledChanged (bool on)
{
    AphexKnobPanel::processorEnabledChanged (on);
    repaint();
}

void AphexCompressorPanel::layoutControls (juce::Rectangle<int> area)
{
    AphexPanelParts::layoutKnobGrid (area, { &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob, &gainKnob });
}

//==============================================================================
AphexDeesserPanel::AphexDeesserPanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      thresholdKnob (AphexPanelParts::knobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      ratioKnob (AphexPanelParts::knobName ("RATIO"), 1.0f, 10.0f, ":1"),
      attackKnob (AphexPanelParts::knobName ("ATTACK"), 0.1f, 10.0f, "ms"),
      releaseKnob (AphexPanelParts::knobName ("RELEASE"), 50.0f, 2000.0f, "ms"),
      gainKnob (AphexPanelParts::knobName ("GAIN"), 0.0f, 9.0f, "dB", ParameterRotary::labelsRight),
      frequencyKnob (AphexPanelParts::knobName ("FREQUENCY"), 1000.0f, 8000.0f, "Hz"),
      graphView (AphexPanelParts::graphColour)
{
    addCompressionKnobs (*this, [this] (ParameterRotary& knob, Property<float>& parameter) { addKnob (knob, parameter); });
    addKnob (frequencyKnob, parameters.frequency);

    parameters.on.bindTo (graphView.enabled);
    parameters.threshold.bindTo (graphView.threshold);
    parameters.ratio.bindTo (graphView.ratio);
    parameters.frequency.bindTo (graphView.frequency);
    addGraph (graphView);
}

AphexDeesserPanel::~AphexDeesserPanel() = default;

void AphexDeesserPanel::processorEnabledChanged (bool on)
{
    AphexKnobPanel::processorEnabledChanged (on);
    repaint();
}

void AphexDeesserPanel::layoutControls (juce::Rectangle<int> area)
{
    AphexPanelParts::layoutKnobGrid (area, { &thresholdKnob, &ratioKnob, &attackKnob, &releaseKnob, &gainKnob, &frequencyKnob });
}

//==============================================================================
AphexNoiseGatePanel::AphexNoiseGatePanel (juce::Font panelFont)
    : AphexKnobPanel (panelFont, &parameters.on),
      thresholdKnob (AphexPanelParts::knobName ("THRESHOLD"), -60.0f, 0.0f, "dB", ParameterRotary::labelsRight),
      attackKnob (AphexPanelParts::knobName ("ATTACK"), 0.1f, 1000.0f, "ms"),
      holdKnob (AphexPanelParts::knobName ("HOLD"), 50.0f, 2000.0f, "ms"),
      releaseKnob (AphexPanelParts::knobName ("RELEASE"), 50.0f, 2000.0f, "ms"),
      rangeKnob (AphexPanelParts::knobName ("RANGE"), 0.0f, 100.0f, "dB", false),
      hysteresisKnob (AphexPanelParts::knobName ("HYSTERESIS"), 0.0f, 1.0f, ""),
      graphView (AphexPanelParts::graphColour)
{
    addKnob (thresholdKnob, parameters.threshold);
    addKnob (attackKnob, parameters.attack);
    addKnob (holdKnob, parameters.hold);
    addKnob (releaseKnob, parameters.release);
    addKnob (rangeKnob, parameters.range);
    addKnob (hysteresisKnob, parameters.hysteresis);

    parameters.threshold.bindTo (graphView.threshold);
    parameters.hysteresis.bindTo (graphView.hysteresis);
    level.bindTo (graphView.level);
    addGraph (graphView);
}

AphexNoiseGatePanel::~AphexNoiseGatePanel() = default;

void AphexNoiseGatePanel::processorEnabledChanged (bool on)
{
    AphexBasePanel::processorEnabledChanged (on);

    setKnobsEnabled (on);

    // The trace runs only while the gate is on.
    graphView.active.set (on);
    graphView.setVisible (on);
    repaint();
}

void AphexNoiseGatePanel::layoutControls (juce::Rectangle<int> area)
{
    AphexPanelParts::layoutKnobGrid (area, { &thresholdKnob, &attackKnob, &holdKnob, &releaseKnob, &rangeKnob, &hysteresisKnob });
}
