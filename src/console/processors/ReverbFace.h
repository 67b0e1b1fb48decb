#pragma once

#include "console/processors/EffectFace.h"
#include "model/EffectsParameters.h"

#include <array>
#include <memory>

class ReverbLookAndFeel;

/** The reverb's face: a framed panel with the title in a gap of the frame, the slide power
    switch, the level and two filter knobs with their travel marked, and the five-step room
    size knob with the room's name under it. The channel reverb editor and the pad reverb
    editor both show it; each gives its own knob descriptions and binds its own set. */
class ReverbFace : public EffectFace
{
public:
    /** The knobs' accessibility descriptions (translated by the face); the level's is
        "Level" in both editors. */
    struct Descriptions
    {
        const char* lowCut;
        const char* highCut;
        const char* size;
    };

    /** A dark slot with a light thumb in its upper half when on, its lower half when off. */
    class PowerSwitch : public EffectPowerSwitch
    {
    public:
        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<float> thumb;

    private:
        void showState() override { resized(); }
    };

    explicit ReverbFace (Descriptions descriptions);
    ~ReverbFace() override;

    /** Shows and edits this set from now on; null unbinds. */
    void bind (std::shared_ptr<VlSyncEffects::Reverb<0>> set);
    void unbind() { bind (nullptr); }
    const std::shared_ptr<VlSyncEffects::Reverb<0>>& getParameters() const noexcept { return parameters; }

    /** The name of a room model step (translated), or empty for a position off the steps. */
    static juce::String roomName (float position);

    void paint (juce::Graphics&) override;
    void resized() override;

    enum LabelIndex
    {
        levelTitle,
        levelMinimum,
        levelMaximum,
        lowCutTitle,
        lowCutMinimum,
        lowCutMaximum,
        highCutTitle,
        highCutMinimum,
        highCutMaximum,
        switchOn,
        switchOff,
        sizeSmall,
        sizeMedium,
        sizeLarge,
        sizeExtraLarge,
        sizeLargest,
        numLabels
    };

    juce::Rectangle<int> content, titleArea;
    /** Level, low cut, high cut, size. */
    std::array<juce::Point<int>, 4> knobCentres;

private:
    void knobFollowed (const KnobLink&, float shown) override;

    std::shared_ptr<VlSyncEffects::Reverb<0>> parameters;
    std::unique_ptr<juce::Drawable> title;
    std::array<std::unique_ptr<ReverbLookAndFeel>, 3> looks;
    juce::Path frame, sizeTick;
    /** Per circular knob (level, low cut, high cut): the shaft and the barbs turned +45 and -45
        degrees. */
    std::array<std::array<juce::Path, 3>, 3> markers;

public:
    PowerSwitch& getPowerSwitch() const noexcept { return static_cast<PowerSwitch&> (*powerSwitch); }

    juce::Slider levelKnob, lowCutKnob, highCutKnob, sizeKnob;
    std::array<juce::Label, numLabels> labels;
    juce::Label modelLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbFace)
};
