#pragma once

#include "model/ProcessingGroups.h"
#include "processors/AphexBasePanel.h"
#include "processors/ProcessorGraphs.h"
#include "processors/RotaryKinds.h"

// The video console's dynamics panels: compressor, de-esser, noise gate and the master
// Zazorudaz. Each owns its processor's group (`on` is the processor switch) and shows the
// processor's graph beside a grid of knobs in rows of two.

/** The master Zazorudaz: a compressor with a fixed 3:1 ratio and no ratio knob. */
class AphexZazorudazPanel final : public AphexKnobPanel
{
public:
    explicit AphexZazorudazPanel (juce::Font font);
    ~AphexZazorudazPanel() override;

    CompressorPropertyGroup parameters;
    /** The source's meter value (linear), written by the host while shown. */
    Property<float> level { 0.0f };

    ParameterRotary thresholdKnob;
    AttackRotary attackKnob, releaseKnob;
    ParameterRotary gainKnob;
    CompressorGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;
};

class AphexCompressorPanel final : public AphexKnobPanel
{
public:
    explicit AphexCompressorPanel (juce::Font font);
    ~AphexCompressorPanel() override;

    CompressorPropertyGroup parameters;
    /** The source's meter value (linear), written by the host while shown. */
    Property<float> level { 0.0f };

    ParameterRotary thresholdKnob;
    RatioRotary ratioKnob;
    AttackRotary attackKnob, releaseKnob;
    ParameterRotary gainKnob;
    CompressorGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;

protected:
    void processorEnabledChanged (bool on) override;
};

class AphexDeesserPanel final : public AphexKnobPanel
{
public:
    explicit AphexDeesserPanel (juce::Font font);
    ~AphexDeesserPanel() override;

    DeesserPropertyGroup parameters;

    ParameterRotary thresholdKnob;
    RatioRotary ratioKnob;
    AttackRotary attackKnob, releaseKnob;
    ParameterRotary gainKnob;
    /** Logarithmic travel, two decimals. */
    AttackRotary frequencyKnob;
    DeesserGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;

protected:
    void processorEnabledChanged (bool on) override;
};

class AphexNoiseGatePanel final : public AphexKnobPanel
{
public:
    explicit AphexNoiseGatePanel (juce::Font font);
    ~AphexNoiseGatePanel() override;

    NoiseGatePropertyGroup parameters;
    /** The source's meter value (linear), written by the host while shown. */
    Property<float> level { 0.0f };

    ParameterRotary thresholdKnob;
    AttackRotary attackKnob, holdKnob, releaseKnob;
    GateRangeRotary rangeKnob;
    HysteresisRotary hysteresisKnob;
    NoiseGateGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;

protected:
    void processorEnabledChanged (bool on) override;
};
