#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/pads/VoiceEffectFace.h"

#include <array>
#include <memory>

class MegaPhoneLookAndFeel;

/** The megaphone: on a gold background the megaphone picture and title, a ten-step
    intensity knob with its scale "1" to "10", and a round power button with a lamp. A stored
    intensity between two steps is moved to the nearest step, which is written back. */
class MegaPhoneFace : public VoiceEffectFace
{
public:
    /** A round button under a small lamp that glows while on. */
    class PowerButton : public EffectPowerSwitch
    {
    public:
        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> buttonBounds, lampBounds;

    private:
        void showState() override {}
    };

    MegaPhoneFace();
    ~MegaPhoneFace() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PowerButton& getPowerSwitch() const noexcept { return static_cast<PowerButton&> (*powerSwitch); }

    static constexpr int numSteps = 10;

    juce::Rectangle<int> knobArea, illustrationBounds, titleBounds;
    juce::Label intensityLabel, powerLabel;
    juce::Slider intensityKnob;
    std::array<juce::Path, numSteps> scaleDots;
    /** "1" at the start of the knob's arc to "10" at its end. */
    std::array<juce::Label, numSteps> scaleLabels;

private:
    void bindTo (VlSyncEffects::EffectsParameters<0>&) override;

    std::unique_ptr<juce::Drawable> illustration, title;
    juce::ColourGradient backgroundGradient;
    std::unique_ptr<MegaPhoneLookAndFeel> knobLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MegaPhoneFace)
};

/** The megaphone of the selected effect pad. */
class MegaPhoneInterface : public PadEffectEditor<MegaPhoneFace>
{
public:
    MegaPhoneInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
