#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/sigslot/signal.hpp"

/** A dialog button of the profile dialogs: a centred text on a rounded fill. */
class ProfileDialogButton : public juce::Button
{
public:
    ProfileDialogButton (const juce::String& text, juce::Colour fill);

    void resized() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    juce::Label label;

private:
    const juce::Colour fillColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileDialogButton)
};

/** An in-window dialog of the audio setup page: it dims the page and shows its content box
    in the middle. `showPopup` shows (true) and hides (false) it. */
class ProfileDialogWindow : public juce::DialogWindow
{
public:
    static constexpr int contentWidth = 317;

    ~ProfileDialogWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void closeButtonPressed() override {}

    sigslot::signal_st<bool> showPopup;

protected:
    ProfileDialogWindow (const juce::String& title, int contentHeight);

    /** Called by the dialog once its content member is built. */
    void setBox (juce::Component& content);

private:
    juce::Component* box = nullptr;
    const int boxHeight;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfileDialogWindow)
};

/** Asks whether to delete one profile. */
class DeleteProfileComp : public juce::Component
{
public:
    using DeleteProfileButton = ProfileDialogButton;

    DeleteProfileComp (sigslot::signal_st<bool>& showPopup, sigslot::signal_st<juce::String>& deleteCustomMix);

    /** The profile that "Delete" deletes, named in the question. */
    void setProfileName (const juce::String& name);

    /** The question for that name: the name in double quotes, added only where missing. */
    static juce::String messageFor (const juce::String& name);

    void paint (juce::Graphics&) override;
    void resized() override;

    DeleteProfileButton deleteButton, cancelButton;
    juce::TextEditor message;
    juce::String pendingName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteProfileComp)
};

class DeleteProfilePopup : public ProfileDialogWindow
{
public:
    static constexpr int contentHeight = 123;

    explicit DeleteProfilePopup (sigslot::signal_st<juce::String>& deleteCustomMix);

    void setProfileName (const juce::String& name) { content.setProfileName (name); }

    DeleteProfileComp content;
};

/** Asks for the name under which the current mix is saved. "Save" and Return do nothing
    while the name is blank: a profile without a name could not be picked again. */
class SaveProfileComp : public juce::Component
{
public:
    using SaveProfileButton = ProfileDialogButton;

    SaveProfileComp (sigslot::signal_st<bool>& showPopup, sigslot::signal_st<juce::String>& saveCustomMix);

    void paint (juce::Graphics&) override;
    void resized() override;

    SaveProfileButton saveButton, cancelButton;
    juce::Label title;
    juce::TextEditor nameEditor;

private:
    void save();

    sigslot::signal_st<bool>& showPopup;
    sigslot::signal_st<juce::String>& saveCustomMix;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveProfileComp)
};

class SaveProfilePopup : public ProfileDialogWindow
{
public:
    static constexpr int contentHeight = 151;

    explicit SaveProfilePopup (sigslot::signal_st<juce::String>& saveCustomMix);

    SaveProfileComp content;
};
