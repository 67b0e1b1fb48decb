#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/pads/VoiceEffectFace.h"

#include <memory>

/** The voice disguise: its pictures and title, and one big lever switch, its only control.
    Switching it on switches the robot and the pitch shift off. */
class VoiceDisguiseFace : public VoiceEffectFace
{
public:
    /** A red lever on a grey track between "ON" and "OFF", with a light beside each end: the
        upper one glows green while on, the lower one red while off. */
    class PowerSwitch : public EffectPowerSwitch
    {
    public:
        PowerSwitch();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label onLabel, offLabel;
        juce::Path topCapPath, bottomCapPath, slotPath, upperLightPath, lowerLightPath;
        juce::Rectangle<int> trackBounds;
        juce::Rectangle<float> leverBounds, upperLightBounds, lowerLightBounds;

    private:
        void showState() override { resized(); }

        juce::ColourGradient trackGradient, leverGradient;
    };

    VoiceDisguiseFace();
    ~VoiceDisguiseFace() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() const noexcept { return static_cast<PowerSwitch&> (*powerSwitch); }

    juce::Rectangle<int> mainPictureBounds, sidePictureBounds, titleBounds;

private:
    void bindTo (VlSyncEffects::EffectsParameters<0>&) override;
    void switchingOn() override;

    juce::ColourGradient backgroundGradient;
    std::unique_ptr<juce::Drawable> mainPicture, sidePicture, title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceDisguiseFace)
};

/** The voice disguise of the selected effect pad. */
class VoiceDisguiseInterface : public PadEffectEditor<VoiceDisguiseFace>
{
public:
    VoiceDisguiseInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
