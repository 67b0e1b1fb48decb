#pragma once

#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// What the echo and reverb faces share: the power switch's state, description and
// announcement, and the two-way link of a face's controls to the set it is bound to. A face
// serves the channel editors and the pad editors alike; they differ only in which set they
// hand it. Message thread only.

/** An effect's power switch: a button that shows the state it is given and describes it. */
class EffectPowerSwitch : public juce::Button
{
public:
    EffectPowerSwitch();

    /** Shows the state and describes it; while the switch is showing, the description is
        announced. */
    void setState (bool on);
    bool getState() const noexcept { return state; }

    static juce::String describe (bool on);

protected:
    /** The state changed: the switch picks its picture or lays itself out again. */
    virtual void showState() = 0;

private:
    bool state = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectPowerSwitch)
};

/** A face bound to at most one set: the switch follows the set's "on" and toggles it; each
    knob follows its property and writes it. A knob shows the stored value times its scale.
    A value from the console reaches a knob with an asynchronous notification, and the write
    that notification makes carries the same value, which the property drops. While nothing is
    bound the controls keep what they show and change nothing. */
class EffectFace : public juce::Component,
                   protected juce::Button::Listener,
                   protected juce::Slider::Listener,
                   protected SyncPropertyBase<bool>::Listener,
                   protected SyncPropertyBase<float>::Listener
{
public:
    ~EffectFace() override;

    bool isBound() const noexcept { return on != nullptr; }

    /** Sets a caption up: not editable, not accessible, no border, the text centred (or as
        given) in the UI font. */
    static void setUpLabel (juce::Label&, const juce::String& text, float pointHeight, bool bold, juce::Colour,
                            juce::Justification = juce::Justification::centred);

    /** The label's text width rounded up plus `extraWidth`, by its font height plus `extraHeight`. */
    static juce::Rectangle<int> textSize (const juce::Label&, int extraWidth, int extraHeight);

protected:
    struct KnobLink
    {
        SyncProperty<float>* property;
        juce::Slider* knob;
        float scale;
        /** The knob shows the stored value without a change notification and never writes
            it back: for knobs that share one property, where one knob's step would overwrite
            what the other set. */
        bool quiet = false;
    };

    explicit EffectFace (std::unique_ptr<EffectPowerSwitch> powerSwitch);

    /** Listens to `onProperty` and to every link's property and shows each once, the switch
        first, then the links in order. The properties must outlive the binding. */
    void bindControls (SyncProperty<bool>& onProperty, std::vector<KnobLink> knobLinks);
    /** Stops listening; the controls keep what they show. */
    void releaseControls();

    /** A knob was set from its property: `shown` is the stored value times its scale. */
    virtual void knobFollowed (const KnobLink&, float /*shown*/) {}

    /** The power switch was clicked while off, just before it is toggled on. */
    virtual void switchingOn() {}

    /** Sets the knob up as every effect knob is: a rotary with vertical and horizontal drag
        over the given travel (degrees clockwise from twelve o'clock), no text box, 0 to
        `maximum` (steps of 1 when above 1), this face as its listener, a visible child. */
    void setUpKnob (juce::Slider& knob, juce::LookAndFeel& look, float startDegrees, float endDegrees, double maximum,
                    const juce::String& description);

    const std::unique_ptr<EffectPowerSwitch> powerSwitch;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<float>*) override;
    void follow (const KnobLink&);

    SyncProperty<bool>* on = nullptr;
    std::vector<KnobLink> links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectFace)
};

/** Where a lever switch puts its parts in w x h: a 12-row strip at the top and one at the
    bottom (each cut to what remains), the plate between them, and the lever's box in the
    plate's upper half (on) or lower half (off). */
struct LeverSwitchLayout
{
    LeverSwitchLayout (int w, int h);

    juce::Rectangle<int> top, bottom, plate, upper, lower;
};

namespace EffectArtwork
{
    /** The effect pictures drawn for these editors, by name: "echo-title" (367 x 50),
        "reverb-title" (85 x 14), "lever-nut" (43 x 43), "lever-on" and "lever-off" (24 x 34),
        and those of the voice effects (see art/render-voice-effects). A drawable that cannot
        be made is an empty one, never null. */
    std::unique_ptr<juce::Drawable> load (const char* name);

    /** Draws the picture centred and scaled to fit in the area, fully opaque. */
    void drawFitted (juce::Graphics&, const juce::Drawable&, juce::Rectangle<int> area);
}
