#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace SIPUtils
{
    /** The calling feature's white wordmark (197 x 81), heading the calling window, the calling
        display and the calling settings. */
    std::unique_ptr<juce::Drawable> createRingloLogo();

    /** A large tile that starts a call: a white icon over a caption, on a rounded plate with
        a vertical gradient. Pressed, the colours darken and the icon fades; hovering changes
        nothing. (A juce::Button is already a tooltip client.) */
    class SIPCallButton : public juce::Button
    {
    public:
        SIPCallButton (std::unique_ptr<juce::Drawable> icon, const juce::String& caption);
        ~SIPCallButton() override;

        const juce::String& getCaption() const noexcept { return caption; }

        /** Where the icon and the caption go, for a button of this size. */
        juce::Rectangle<int> getIconArea() const;
        juce::Rectangle<int> getCaptionArea() const;
        float getCaptionPointHeight() const;

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
        juce::String caption;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPCallButton)
    };

    /** With the call-a-console icon ("Velmaro Code", "Call a Velmaro"). */
    class SIPCallVLButton : public SIPCallButton
    {
    public:
        explicit SIPCallVLButton (const juce::String& captionText);
    };

    /** With the join-a-call icon ("Call SIP Address", "Join a call"). */
    class SIPJoinCallButton : public SIPCallButton
    {
    public:
        explicit SIPJoinCallButton (const juce::String& captionText);
    };

    /** An outlined value button holding one text. */
    class CallDetailButton : public juce::Button
    {
    public:
        CallDetailButton();
        ~CallDetailButton() override;

        void setText (const juce::String& newText);
        const juce::String& getText() const noexcept { return text; }

        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::String text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CallDetailButton)
    };
}
