#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The depth, sparkle and punch panel of the video console's APHEX processing. So far it
    holds only its knob, which the processor knobs' table of kinds shares. */
class AphexDSPPanel
{
public:
    /** A plain 0..100 knob in whole steps (the slider's own value is the parameter), drawn as
        an accent arc from six o'clock around a shaded disc with an icon, and a caption below
        whose first letter is bold. */
    class Rotary : public juce::Slider
    {
    public:
        Rotary (const juce::String& name, std::unique_ptr<juce::Drawable> icon, juce::Font font, int inset,
                juce::Point<int> offset);
        ~Rotary() override;

        const juce::String name;
        const std::unique_ptr<juce::Drawable> icon;
        const juce::Font font;
        /** Pixels by which the icon's square shrinks on every side. */
        const int inset;
        /** Pixels by which the icon's square moves. */
        const juce::Point<int> offset;
        /** The value arc (the microphones' panel draws it white). */
        juce::Colour arcColour { 0xffbdff00 };

        /** The icon's square for the current size. */
        juce::Rectangle<float> getIconArea() const;

        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Rotary)
    };
};
