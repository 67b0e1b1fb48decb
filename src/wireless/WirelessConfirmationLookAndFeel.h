#pragma once

#include "ui/toolkit/lookandfeel/CorvaneLookAndFeel.h"

#include <functional>
#include <memory>

/** The confirmation boxes of the SARN and DRAVIK pages: a warning triangle at the top, a red
    "Cancel" and a "Continue" in the theme's accent, 112 px each, compared after translation.
    A one-button box answers 1 to its button, Return and Escape alike; a two-button box puts
    the dismissing button first (0, Escape) and the confirming one last (1, Return).

    A page installs it on itself: an alert window launched with the page as associated
    component takes the page's look-and-feel, so this class builds it. It has one warning
    drawable, which each window it builds takes over. Message thread. */
class WirelessConfirmationLookAndFeel : public CorvaneLookAndFeel
{
public:
    WirelessConfirmationLookAndFeel();
    ~WirelessConfirmationLookAndFeel() override;

    static constexpr int warningWidth = 54, warningHeight = 47, buttonWidth = 112;
    static constexpr juce::uint32 cancelColour = 0xffcd5e46u;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message, const juce::String& button1,
                                          const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    /** The toolkit's dark box, its text below the warning. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    juce::Array<int> getWidthsForTextButtons (juce::AlertWindow&, const juce::Array<juce::TextButton*>&) override;

    /** The band at the top of a window that holds the warning: the text and the buttons sit
        below it. */
    static constexpr int warningBand = 60;

    const juce::Drawable* getWarning() const noexcept { return warning.get(); }

private:
    std::unique_ptr<juce::Drawable> warning;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WirelessConfirmationLookAndFeel)
};

/** Opens a Cancel / Continue box about the owner, built by the owner's look-and-feel, and
    returns it (it deletes itself when answered). answered gets the result (1 for Continue) only
    while the owner exists; an owner that may be rebound checks in answered that the box is
    still its current one. Message thread. */
juce::AlertWindow* launchWirelessConfirmation (juce::Component& owner, const juce::String& message, std::function<void (int result)> answered);
