#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The settings page of the Talvo USB and KV1 5th Gen microphones (kinds 30 and 31): a round
    badge, the microphone's name and one large picture button, "Audio Setup", that opens the
    audio setup overlay. It holds no device state. Message thread only. */
class TalvoUsbSettings : public juce::Component
{
public:
    /** The product picture with "Audio Setup" on a strip along its bottom. */
    class Button : public juce::Button
    {
    public:
        explicit Button (std::unique_ptr<juce::Drawable> productPicture);
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        std::unique_ptr<juce::Drawable> picture;
    };

    static constexpr int pageHeight = 330;

    /** overlayShown holds the pointer to the audio setup overlay's shown value; it is read
        when the button is pressed, and a null pointer opens nothing. */
    TalvoUsbSettings (Property<bool>* const& overlayShown, const juce::String& microphoneName, std::unique_ptr<juce::Drawable> picture);
    ~TalvoUsbSettings() override;

    const juce::String& getMicrophoneName() const noexcept { return name; }
    Button& getAudioSetupButton() noexcept { return *audioSetupButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    Property<bool>* const& overlayShownHolder;
    juce::String name;
    std::unique_ptr<juce::Drawable> badge;
    std::unique_ptr<Button> audioSetupButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvoUsbSettings)
};
