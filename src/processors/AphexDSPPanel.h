#pragma once

#include "core/Property_Base.h"
#include "model/ProcessingGroups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The depth, sparkle and punch panel of the video console's processing: three large knobs
    over the basic voice processing of one audio source. The panel owns the block, which its
    host binds two-way to the source; while shown, the block's values move the knobs (telling
    nobody) and its on/off flag enables them. The knobs reach the block only through
    pushControlValues. It paints nothing of its own and leaves showing itself to the host. */
class AphexDSPPanel : public juce::Component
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

    explicit AphexDSPPanel (juce::Font font);
    ~AphexDSPPanel() override;

    /** Set by the host while the panel is on screen. */
    Property<bool> shown { false };
    /** The voice controls; `processingOn` switches the knobs. */
    DepthSparklePunchInfo parameters;
    /** Where the host keeps the two-way binding of the block to its source, so that it ends
        with the panel. */
    std::vector<sigslot::scoped_connection> sourceBindings;

    /** Copies the three knob values, as whole numbers, into the block where they differ. A
        block value above 100 stands at the knob's end and is left as it is until the knob
        turns. */
    void pushControlValues();

    Rotary& getDepthRotary() noexcept { return *depthRotary; }
    Rotary& getSparkleRotary() noexcept { return *sparkleRotary; }
    Rotary& getPunchRotary() noexcept { return *punchRotary; }

    void resized() override;

private:
    void shownChanged (bool isShown);
    void updateRotaryEnablement (bool on);

    std::unique_ptr<Rotary> depthRotary, sparkleRotary, punchRotary;
    sigslot::scoped_connection enabledConnection, depthConnection, sparkleConnection, punchConnection;
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexDSPPanel)
};
