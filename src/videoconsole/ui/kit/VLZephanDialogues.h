#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class FillComponent;

/** The confirmation over a video window's content: a translucent veil with a rounded panel
    holding an optional icon, a message and one or two buttons. The first (confirming) button
    stands on the right, the second on the left; a press runs its action, then hides the
    dialogue. The owner adds it over its whole area, hidden. Message thread. */
class VLZephanDialogues : public juce::Component
{
public:
    VLZephanDialogues();
    ~VLZephanDialogues() override;

    /** The panel's height: 245 with an icon, 183 without, plus what the message needs beyond
        81 pixels. */
    Property<int> height { 0 };

    /** An empty button text leaves that button out. */
    void showDialogue (const juce::String& message, const juce::String& firstText, const juce::String& secondText,
                       std::function<void()> firstAction, std::function<void()> secondAction, juce::Colour firstColour,
                       juce::Colour secondColour, std::unique_ptr<juce::Drawable> icon, int iconWidth, int iconHeight);

    juce::TextEditor& getMessage() noexcept { return message; }
    juce::TextButton& getFirstButton() noexcept { return firstButton; }
    juce::TextButton& getSecondButton() noexcept { return secondButton; }
    juce::Rectangle<int> getPanelBounds() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<FillComponent> panel;
    juce::TextEditor message;
    juce::TextButton firstButton, secondButton;
    std::function<void()> firstAction, secondAction;
    std::unique_ptr<juce::Drawable> icon;
    int iconWidth = 0, iconHeight = 0;
    sigslot::scoped_connection heightConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanDialogues)
};
