#pragma once

#include "core/Property_Base.h"
#include "core/sigslot/signal.hpp"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The panel of an in-window dialog: an optional icon, a title, an optional message and one
    to three buttons, each running its callback and then closing the dialog.

    Four layouts (modes), fixed at construction:
    - 0: 337 x 284, gradient panel with dividers, icon, title and message, two stacked buttons;
    - 1: 760 x 422, black panel, large icon and title (no message), two buttons side by side;
    - 2: 337 x 180, gradient panel, title and message (no icon), one or two stacked buttons;
    - 3: 760 x 422, as 1 with three buttons side by side (the message is kept, not drawn).
    Message thread only. */
class VLDialogComponent : public juce::Component
{
public:
    class VLDialogButton;

    VLDialogComponent (int mode, sigslot::signal_st<bool>* visibilityRequest, sigslot::signal_st<>* textsChanged);
    ~VLDialogComponent() override;

    /** The nominal size of a dialog panel of that mode. */
    static juce::Rectangle<int> getNominalSize (int mode);

    void setTitle (const juce::String&);
    /** Ignored in mode 1. */
    void setMessage (const juce::String&);
    /** The icon, drawn centred in the top band; discarded in mode 2. */
    void setContentComponent (std::unique_ptr<juce::Drawable>);

    void setButtonTexts (const juce::String& first, const juce::String& second, const juce::String& third);
    void setFirstButtonText (const juce::String&);
    void setSecondButtonText (const juce::String&);
    void setThirdButtonText (const juce::String&);

    void setButtonStyles (juce::Colour first, juce::Colour second, juce::Colour third);
    void setFirstButtonStyle (juce::Colour);
    void setSecondButtonStyle (juce::Colour);
    void setThirdButtonStyle (juce::Colour);

    void setFirstButtonCallback (std::function<void()>);
    void setSecondButtonCallback (std::function<void()>);
    void setThirdButtonCallback (std::function<void()>);
    /** Replaces all three callbacks with ones that do nothing. */
    void resetCallbacks();

    /** 1 to 3 (clamped); button 2 shows from 2, button 3 only at 3. */
    void setNumButtons (int);

    int getMode() const noexcept { return mode; }
    int getNumButtons() const noexcept { return numButtons; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }
    const juce::Drawable* getContent() const noexcept { return content.get(); }

    VLDialogButton& getFirstButton() noexcept { return *firstButton; }
    VLDialogButton& getSecondButton() noexcept { return *secondButton; }
    VLDialogButton& getThirdButton() noexcept { return *thirdButton; }

    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getMessageArea() const noexcept { return messageArea; }
    juce::Rectangle<int> getDivider1() const noexcept { return divider1; }
    juce::Rectangle<int> getDivider2() const noexcept { return divider2; }
    int getTitleLines() const noexcept { return titleLines; }
    int getMessageLines() const noexcept { return messageLines; }

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** A dialog button: a rounded gradient of its base colour, darker while pressed, with
        its text in a label. */
    class VLDialogButton : public juce::Button
    {
    public:
        VLDialogButton();
        ~VLDialogButton() override;

        void setText (const juce::String&);
        juce::String getText() const { return label.getText(); }

        /** The colour of the button's text (theme colour 64 unless set). */
        void setTextColour (juce::Colour);
        juce::Colour getTextColour() const { return label.findColour (juce::Label::textColourId); }

        void setBaseColour (juce::Colour newColour) { colour = newColour; }
        juce::Colour getBaseColour() const noexcept { return colour; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Label label;
        juce::Colour colour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLDialogButton)
    };

private:
    void layOutMode0 (juce::Rectangle<int> area, float titleWidth, float messageWidth);
    void layOutMode1Or3 (juce::Rectangle<int> area, float titleWidth);
    void layOutMode2 (juce::Rectangle<int> area, float titleWidth, float messageWidth);
    void runButton (const std::function<void()>& callback);
    void paintTexts (juce::Graphics&);

    const int mode;
    sigslot::signal_st<bool>* visibilityRequest;
    sigslot::signal_st<>* textsChanged;

    std::unique_ptr<juce::Drawable> content;
    juce::Rectangle<int> iconArea, divider1, divider2;
    juce::String title, message;
    juce::Rectangle<int> titleArea, messageArea;
    juce::Font titleFont, messageFont;
    int titleLines = 1, messageLines = 1;
    int numButtons = 1;

    std::unique_ptr<VLDialogButton> firstButton, secondButton, thirdButton;
    std::function<void()> firstCallback, secondCallback, thirdCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLDialogComponent)
};

//==============================================================================
/** An in-window dialog: its owner adds it as a hidden child of one of its components and
    gives it that component's whole area. Shown, it dims the area and centres its panel;
    clicks on the dimmed area do nothing. It is shown and hidden by emitting
    `visibilityRequest`; the owner's `closedFlag` is true exactly while it is hidden. Escape
    closes it like any other close: the flag follows. */
class VLDialogPopup : public juce::DialogWindow
{
public:
    VLDialogPopup (int mode, Property<bool>* closedFlag);
    ~VLDialogPopup() override;

    sigslot::signal_st<bool> visibilityRequest;
    sigslot::signal_st<> textsChanged;

    /** The panel; the owner sets its texts, colours and callbacks through it. */
    std::unique_ptr<VLDialogComponent> component;

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override;
    bool escapeKeyPressed() override;

private:
    void handleVisibilityRequest (bool visible);
    void handleTextsChanged();

    Property<bool>* closedFlag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLDialogPopup)
};
