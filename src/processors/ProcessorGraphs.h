#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PiecewiseLinearCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The processor response graphs: components with no children that draw a processor's
// behaviour from its parameters. Their inputs are public observables that owners set or bind
// their own values to; a graph reacts to their changes and never writes them. The colour
// comes with the constructor (the APHEX panels pass 0xffbdff00). Message thread only.

/** A linear gain in decibels, with a floor of -100 dB below 0.00001. */
float processorGraphDecibels (float gain) noexcept;

/** One second-order section normalised so that a0 = 1. Starts neutral (a gain of 1 at every
    frequency), so a graph painted before its first input draws a flat response. */
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    /** A peaking section at 48 kHz: gain in dB at the frequency, Q its width. */
    static BiquadCoefficients peaking (float frequency, float gainDb, float q) noexcept;
    /** A high-pass section at 48 kHz with Q 0.7071. */
    static BiquadCoefficients highPass (float frequency) noexcept;

    /** The section's gain at a frequency in Hz (48 kHz sample rate). */
    float magnitudeAt (float frequency) const noexcept;
};

/** The graphs' frequency axis: 20 Hz at the left edge to 22 kHz at the right, logarithmic. */
struct FrequencyAxis
{
    static float frequencyAt (float x, float width) noexcept;
    static float xOf (float frequency, float width) noexcept;
};

//==============================================================================
/** The three-band equaliser's combined response, with a dot on the curve for each band that
    is on. */
class EqGraph final : public juce::Component
{
public:
    explicit EqGraph (juce::uint32 colour);

    Property<bool> lowOn;
    Property<float> lowFrequency, lowQ, lowGain;
    Property<bool> midOn;
    Property<float> midFrequency, midQ, midGain;
    Property<bool> highOn;
    Property<float> highFrequency, highQ, highGain;

    juce::Colour colour;
    BiquadCoefficients low, mid, high;
    PiecewiseLinearCurve decibelScale { { { -12.0f, 0.0f }, { 12.0f, 1.0f } } };

    /** The combined gain of the bands that are on (1 when none is). */
    float magnitudeAt (float frequency) const noexcept;
    /** Where a level in dB lies in the graph's height. */
    float yOf (float decibels) const noexcept;

    void paint (juce::Graphics&) override;

private:
    void recompute();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqGraph)
};

/** The high-pass filter's response; the slope (dB per octave, 6 per section) raises one
    section's gain to slope / 6. */
class HighPassGraph final : public juce::Component
{
public:
    explicit HighPassGraph (juce::uint32 colour);

    Property<float> frequency, slope;

    juce::Colour colour;
    BiquadCoefficients section;
    PiecewiseLinearCurve decibelScale { { { -60.0f, 0.0f }, { 60.0f, 1.0f } } };

    float magnitudeAt (float f) const noexcept;
    float yOf (float decibels) const noexcept;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighPassGraph)
};

/** The de-esser's cut at its frequency, drawn at a height that follows the threshold, with a
    dot at the frequency. Keeps the curve of its last rebuild; changes are ignored while off. */
class DeesserGraph final : public juce::Component
{
public:
    explicit DeesserGraph (juce::uint32 colour);

    Property<bool> enabled;
    Property<float> threshold, ratio, frequency;

    juce::Colour colour;
    juce::Path curvePath;
    juce::Point<float> dotPosition;
    BiquadCoefficients section;
    PiecewiseLinearCurve decibelScale { { { -12.0f, 0.0f }, { 12.0f, 1.0f } } };

    void paint (juce::Graphics&) override;

private:
    void rebuild();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeesserGraph)
};

//==============================================================================
/** A compressor's static transfer curve (input level to output level, -60 to +6 dB inside
    10-pixel margins) with a dot on it at the current level. */
class CompressorGraph final : public juce::Component
{
public:
    explicit CompressorGraph (juce::uint32 colour);

    Property<float> threshold, ratio, gain, level;

    juce::Colour colour;
    juce::Path curvePath;
    juce::Point<float> dotPosition;
    bool showLevelDot = true;

    /** Where an input level in dB lies across, and an output level up. */
    float xOf (float decibels) const noexcept;
    float yOf (float decibels) const noexcept;

    void rebuildCurve();
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorGraph)
};

/** One sample of the gate's scrolling history. */
struct GateHistoryEntry
{
    float y = 0.0f;
    bool open = false;
};

/** A scrolling five-second history of the input level, drawn in the colour while the gate is
    open and in white while it is closed, under the dashed opening and closing thresholds. The
    history timer runs only while `active`. */
class NoiseGateGraph final : public juce::Component,
                             private juce::Timer
{
public:
    explicit NoiseGateGraph (juce::uint32 colour);
    ~NoiseGateGraph() override;

    Property<bool> active;
    Property<float> threshold, hysteresis, level;

    juce::Colour colour;
    float thresholdY = 0.0f, closeY = 0.0f;
    bool gateOpen = false;
    std::vector<GateHistoryEntry> history;
    PiecewiseLinearCurve decibelScale { { { -60.0f, 0.0f }, { 6.0f, 1.0f } } };

    /** The history step: drops the oldest sample, samples `level`, moves the gate. */
    void timerCallback() override;
    int getTickMilliseconds() const noexcept { return getTimerInterval(); }
    bool isRunning() const noexcept { return isTimerRunning(); }

    void paint (juce::Graphics&) override;

private:
    void setActive (bool on);
    void updateThresholdLines();

    sigslot::scoped_connection thresholdConnection, hysteresisConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseGateGraph)
};

/** A stylised waveform: its low part stands for the Big Bottom, its high part for the Aural
    Exciter, with noise whose height follows drive, harmonics and the input level. The noise is
    kept between rebuilds, so a drive change scales the same wave. */
class AphexExciterGraph final : public juce::Component
{
public:
    explicit AphexExciterGraph (juce::uint32 colour);

    Property<bool> bottomOn;
    Property<float> bottomDrive, bottomTune;
    Property<bool> auralOn;
    Property<float> auralHarmonics, auralTune, level;

    juce::Colour colour;
    juce::Path curvePath;
    /** One stored value per drawn point (one point per 10 pixels); 100 at first, grown with
        the width, the values already drawn kept. */
    std::vector<float> noiseValues = std::vector<float> (100, 0.0f);
    float levelDb = -60.0f;

    void rebuildCurve (bool keepAll, bool keepAural, bool keepBottom);
    void paint (juce::Graphics&) override;

private:
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexExciterGraph)
};

/** One pan bar (mono) or two (stereo: left over right), growing outwards from a centre line. */
class PanningGraph final : public juce::Component
{
public:
    explicit PanningGraph (juce::uint32 colour);

    Property<bool> stereo;
    Property<float> pan, left, right;

    int panPercent = 0, leftPercent = 0, rightPercent = 0;
    int barHeight = 35;
    juce::Colour colour;

    /** A position 0..1 as a whole percent -100..100. */
    static int toPercent (float position) noexcept;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanningGraph)
};
