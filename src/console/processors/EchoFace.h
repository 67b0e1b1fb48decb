#pragma once

#include "console/processors/EffectFace.h"
#include "model/EffectsParameters.h"

#include <array>
#include <memory>

class EchoLookAndFeel;
class ReverbLookAndFeel;

/** The echo's face: a brushed-metal header with the title over a dark body holding the lever
    power switch, the level, delay and decay knobs and the two filter knobs with their range
    ends marked. The channel echo editor and the pad echo editor both show it; each gives its
    own knob descriptions and binds its own set. */
class EchoFace : public EffectFace
{
public:
    /** The filter knobs' accessibility descriptions (translated by the face). */
    struct Descriptions
    {
        const char* lowCut;
        const char* highCut;
    };

    /** A lever over a hexagonal nut, "ON" above and "OFF" below: up when on, down when off. */
    class PowerSwitch : public EffectPowerSwitch
    {
    public:
        PowerSwitch();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label onLabel, offLabel;
        juce::Rectangle<int> track, upperSlot, lowerSlot;

    private:
        void showState() override;

        std::unique_ptr<juce::Drawable> nut, lever;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerSwitch)
    };

    explicit EchoFace (Descriptions descriptions);
    ~EchoFace() override;

    /** Shows and edits this set from now on; null unbinds. */
    void bind (std::shared_ptr<VlSyncEffects::Echo<0>> set);
    void unbind() { bind (nullptr); }
    const std::shared_ptr<VlSyncEffects::Echo<0>>& getParameters() const noexcept { return parameters; }

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int numLabels = 9;

    juce::Rectangle<int> headerArea, bodyArea, titleArea;
    std::array<juce::Rectangle<int>, 4> rangeDots;

private:
    std::shared_ptr<VlSyncEffects::Echo<0>> parameters;
    std::unique_ptr<juce::Drawable> title;
    std::unique_ptr<EchoLookAndFeel> knobLook;
    std::unique_ptr<ReverbLookAndFeel> smallKnobLook;
    juce::ColourGradient headerGradient, bodyGradient;

public:
    PowerSwitch& getPowerSwitch() const noexcept { return static_cast<PowerSwitch&> (*powerSwitch); }

    juce::Slider lowCutKnob, highCutKnob, levelKnob, delayKnob, decayKnob;
    /** "LEVEL", "DELAY", "DECAY", "LOW CUT", "HIGH CUT", "20Hz", "500Hz", "1kHz", "20kHz". */
    std::array<juce::Label, numLabels> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EchoFace)
};
