#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The outlined text button of the calling settings: a rounded outline and a centred bold
    text, both darkened while the button is held down. The mouse-over state changes nothing.
    It carries its text as its accessible description. Message thread only. */
class SipButton : public juce::Button
{
public:
    SipButton();
    ~SipButton() override;

    /** Stores the text and repaints. */
    void setText (const juce::String& text);
    const juce::String& getText() const noexcept { return text; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SipButton)
};

std::unique_ptr<SipButton> makeSipButton();
