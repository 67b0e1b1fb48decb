#pragma once

#include "engine/groups/ConsoleWideGroups.h"
#include "ui/toolkit/lookandfeel/EffectKnobLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// The two editors of the master-processing dialog and the readouts they show in its graph
// panel: the output delay (one knob and two 100 ms steps) and the Zazorudaz (four knobs and
// its transfer curve). They keep no value of their own: they write the master channel's
// properties and follow their change notifications, and they show the current values from
// the moment they are built. Message thread only.

/** A full-turn knob on a parameter's normalised position (0 to 1 in the parameter's steps).
    Turning it writes the parameter; following the parameter moves it and never writes back. */
class MasterProcessorKnob : public juce::Slider
{
public:
    using Parameter = VlSyncEffects::ParameterProperty<SyncProperty<float>>;

    MasterProcessorKnob (Parameter& parameter, juce::LookAndFeel& look);
    ~MasterProcessorKnob() override;

    /** Moves to the parameter's current position (the notification comes later). */
    void follow();

private:
    Parameter& parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcessorKnob)
};

//==============================================================================
/** What both editors share: the master channel's record they edit, their knobs' look, and their
    power. They show the record's values again after every change of a parameter they listen
    to. */
class MasterProcessorEditor : public juce::Component,
                              protected SyncPropertyBase<float>::Listener
{
public:
    /** Enabled with every part at full opacity while on; disabled with every part at half
        opacity while off. */
    void setPowered (bool on);

protected:
    explicit MasterProcessorEditor (MasterChannelProperties& record);

    /** Shows the record's values. */
    virtual void refresh() = 0;

    MasterChannelProperties& record;
    MasterProcessorLookAndFeel lookAndFeel;

private:
    void syncPropertyChanged (SyncPropertyBase<float>*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterProcessorEditor)
};

/** The output delay's editor: the knob over the "Delay" caption and the -100 / +100 buttons. */
class OutDelayControls : public MasterProcessorEditor
{
public:
    /** A step button: a light plate in a dark frame with its step as text. */
    class IncrementDelay : public juce::Button
    {
    public:
        explicit IncrementDelay (int stepMilliseconds);

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int stepMilliseconds;
        juce::Label label;
    };

    explicit OutDelayControls (MasterChannelProperties& record);
    ~OutDelayControls() override;

    /** The number and the unit a delay reads as: below a second in milliseconds with up to six
        significant digits ("999", "1.5"), from a second on in seconds with three decimals. */
    static std::pair<juce::String, juce::String> valueText (float seconds);

    /** Moves the delay by a step, held within 0 to 2 seconds. */
    void step (int milliseconds);

    void resized() override;

    MasterProcessorKnob knob;
    juce::Label caption;
    IncrementDelay decreaseButton { -100 }, increaseButton { 100 };

private:
    void refresh() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutDelayControls)
};

/** The output delay's readout in the graph panel: the delay in large type over its unit, or
    "OFF" while the delay is switched off. */
class OutDelayVisuals : public juce::Component,
                        private SyncPropertyBase<float>::Listener
{
public:
    explicit OutDelayVisuals (MasterChannelProperties& record);
    ~OutDelayVisuals() override;

    void setPowered (bool on);
    /** The readout's accessible description: "OFF", or the number and the unit. */
    void updateDescription();

    void resized() override;

    juce::Label unitLabel, numberLabel, offLabel;

private:
    void syncPropertyChanged (SyncPropertyBase<float>*) override;
    void refresh();

    MasterChannelProperties& record;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutDelayVisuals)
};

//==============================================================================
/** The Zazorudaz editor: threshold, attack, release and gain knobs, each with its name and
    value, in a two by two grid. */
class ZazorudazControls : public MasterProcessorEditor
{
public:
    explicit ZazorudazControls (MasterChannelProperties& record);
    ~ZazorudazControls() override;

    void resized() override;

    static constexpr int numKnobs = 4;

    MasterProcessorKnob thresholdKnob, attackKnob, releaseKnob, gainKnob;
    juce::Label nameLabels[numKnobs], valueLabels[numKnobs];

    MasterProcessorKnob& knob (int index) noexcept;

private:
    void refresh() override;
    MasterProcessorKnob::Parameter& parameter (int index) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZazorudazControls)
};

/** The Zazorudaz's static transfer curve (input -60 to +6 dB across, output the same span up
    the height, 3:1 above the threshold, lifted by the gain, with a quadratic knee), or
    "Deactivated" while it is switched off. */
class ZazorudazVisuals : public juce::Component,
                         private SyncPropertyBase<float>::Listener
{
public:
    explicit ZazorudazVisuals (MasterChannelProperties& record);
    ~ZazorudazVisuals() override;

    void setPowered (bool on);
    bool isPowered() const noexcept { return on; }

    /** Rebuilds the curve from the threshold and gain. */
    void rebuildCurve();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Path curve;
    juce::Label offLabel;

private:
    void syncPropertyChanged (SyncPropertyBase<float>*) override;

    MasterChannelProperties& record;
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZazorudazVisuals)
};
