#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/pads/VoiceEffectFace.h"

#include <memory>

class PitchShiftLookAndFeel;

/** The pitch shift: a slide switch, a coarse knob in whole semitones, the signed readout and a
    fine knob in tenths, all over the one stored number of semitones. Both knobs show the
    stored value without writing it, and each writes only what it is turned to, so a tenth set
    with the fine knob survives the coarse knob's whole steps. Switching it on switches the
    robot and the voice disguise off. */
class PitchShiftFace : public VoiceEffectFace
{
public:
    /** A dark slot with a light thumb in its upper half when on, its lower half when off,
        "ON" and "OFF" beside it. */
    class PowerSwitch : public EffectPowerSwitch
    {
    public:
        PowerSwitch();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> slotBounds, knobBounds;
        juce::Label onLabel, offLabel;

    private:
        void showState() override { resized(); }
    };

    PitchShiftFace();
    ~PitchShiftFace() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() const noexcept { return static_cast<PowerSwitch&> (*powerSwitch); }

    /** "+7.0", "-3.5", "+0.0": one decimal, always signed. */
    static juce::String readout (float semitones);

    juce::Rectangle<int> titleBounds, titleStripBounds, coarseCaptionBounds, fineCaptionBounds, valueAreaBounds;
    juce::Label coarseLabel, fineLabel, unitLabel, valueLabel;
    juce::Slider coarseKnob, fineKnob;

private:
    void bindTo (VlSyncEffects::EffectsParameters<0>&) override;
    void knobFollowed (const KnobLink&, float shown) override;
    void switchingOn() override;

    std::unique_ptr<juce::Drawable> title;
    std::unique_ptr<PitchShiftLookAndFeel> knobLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchShiftFace)
};

/** The pitch shift of the selected effect pad. */
class PitchShiftInterface : public PadEffectEditor<PitchShiftFace>
{
public:
    PitchShiftInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
