#pragma once

#include "model/ProcessingGroups.h"
#include "processors/AphexBasePanel.h"
#include "processors/ProcessorGraphs.h"
#include "processors/RotaryKinds.h"

#include <array>

// The video console's tone and filter panels: equaliser, high-pass filter, exciter and
// panning, on the same base and grid as the dynamics panels.

/** The three-band equaliser. Each band has a switch under the graph and three knobs, of
    which gain and Q share one place: holding the one shown brings up the other. */
class AphexEQPanel final : public AphexKnobPanel
{
public:
    /** The band switches and their letters, in a dark rounded strip over the graph's foot. */
    class BandTogglesContainer final : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    struct Band
    {
        Band (const juce::String& letter, const juce::String& knobPrefix, float lowest, float highest);

        ToggleWithHold toggle { nullptr, 0 };
        juce::Label label;
        FrequencyRotary frequencyKnob;
        ParameterRotaryWithHold gainKnob, qKnob;
        sigslot::scoped_connection gainHold, qHold;
    };

    explicit AphexEQPanel (juce::Font font);
    ~AphexEQPanel() override;

    EqPropertyGroup parameters;
    /** Low, mid, high. */
    std::array<Band, 3> bands;
    BandTogglesContainer bandStrip;
    EqGraph graphView;

    /** The graph, and the band strip over its foot. */
    void layoutGraph (juce::Rectangle<int> area) override;
    void layoutControls (juce::Rectangle<int> area) override;

protected:
    void shownChanged (bool isShown) override;
    void processorEnabledChanged (bool on) override;

private:
    /** A band's switch, frequency, gain and Q in the group. */
    struct BandParameters
    {
        Property<bool>& on;
        Property<float>& frequency;
        Property<float>& gain;
        Property<float>& q;
    };

    BandParameters parametersOf (size_t band);
    void updateBandStates();

    std::vector<sigslot::scoped_connection> bandConnections;
};

class AphexHPFPanel final : public AphexKnobPanel
{
public:
    explicit AphexHPFPanel (juce::Font font);
    ~AphexHPFPanel() override;

    HighPassPropertyGroup parameters;

    FrequencyRotary frequencyKnob;
    /** Four detents: 6, 12, 18 and 24 dB/Oct. */
    SlopeRotary slopeKnob;
    HighPassGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;
};

/** The aural exciter and the big bottom. Tune, harmonics and drive reach the graph only while
    the panel is shown, through the knobs; the level always does. */
class AphexExciterPanel final : public AphexKnobPanel
{
public:
    explicit AphexExciterPanel (juce::Font font);
    ~AphexExciterPanel() override;

    ExciterPropertyGroup parameters;
    /** The source's meter value (linear), written by the host while shown. */
    Property<float> level { 0.0f };

    juce::Label auralLabel;
    FrequencyRotary auralTuneKnob;
    ParameterRotary auralHarmonicsKnob;
    juce::Label bottomLabel;
    ParameterRotary bottomDriveKnob;
    FrequencyRotary bottomTuneKnob;
    AphexExciterGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;

protected:
    void processorEnabledChanged (bool on) override;
};

/** Mono sources get one PAN knob, stereo ones LEFT and RIGHT. */
class AphexPanningPanel final : public AphexKnobPanel
{
public:
    explicit AphexPanningPanel (juce::Font font);
    ~AphexPanningPanel() override;

    /** Set by the host when it binds the panel: true for a two-channel source. */
    Property<bool> stereo { false };
    PanningPropertyGroup parameters;

    PanRotary panKnob, leftKnob, rightKnob;
    PanningGraph graphView;

    void layoutControls (juce::Rectangle<int> area) override;

private:
    void stereoChanged (bool isStereo);

    sigslot::scoped_connection stereoConnection;
};
