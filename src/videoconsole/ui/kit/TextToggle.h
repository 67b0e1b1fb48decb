#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** An on/off toggle of the video pages in one of two styles: a disclosure header (a filled
    box with a caption and a triangle that points right when closed and down when open), or a
    caption with a switch at the right. A click flips `state`; owners follow it. Message thread. */
class TextToggle : public juce::Component
{
public:
    enum Style
    {
        disclosureHeader = 0,
        labelledSwitch = 1
    };

    explicit TextToggle (int style);
    ~TextToggle() override;

    Property<bool> state { false };
    Property<juce::String> text;
    /** Of the caption, in the disclosure header only. */
    Property<juce::Justification> justification { juce::Justification (juce::Justification::centred) };
    /** Extra left indent of the caption, in the disclosure header only. */
    Property<int> textIndent { 0 };
    Property<juce::Colour> backgroundColour { juce::Colour (0xff575757u) };

    /** The box the triangle is drawn in at the current size and state. */
    juce::Rectangle<int> getIconBounds() const;

    void mouseDown (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;

private:
    void onStateChanged (bool);
    juce::Rectangle<int> getCaptionArea() const;

    const int style;
    std::unique_ptr<juce::Drawable> icon;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextToggle)
};
