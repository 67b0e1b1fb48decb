#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

/** A caption and a one-line text field. Without its button every keystroke is committed to
    `text`; once the owner shows the button, only Return commits, and leaving the field drops
    what was typed. Escape always drops it. Message thread. */
class VLZTextEditor : public juce::Component,
                      public juce::TextEditor::Listener
{
public:
    struct InputRestriction
    {
        int maxLength = 0;
        juce::String allowedCharacters;
    };

    /** The fourth argument is not used. */
    VLZTextEditor (juce::String caption, std::optional<juce::String> placeholder, std::optional<InputRestriction> restriction, int unused,
                   int labelWidth);
    ~VLZTextEditor() override;

    Property<juce::String> text;

    /** Gives the caption and the field this component id (for the look-and-feel's styles). */
    void setChildComponentIDs (const juce::String& id);

    juce::Label& getCaption() noexcept { return caption; }
    juce::TextEditor& getEditor() noexcept { return editor; }
    /** Hidden until the owner sets it up and shows it. */
    juce::TextButton& getButton() noexcept { return button; }

    void enablementChanged() override;
    void focusLost (FocusChangeType) override;
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void showText();
    void commitText();
    void commitUnlessButtonShown();

    const int labelWidth;
    juce::Label caption;
    juce::TextEditor editor;
    juce::TextButton button;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZTextEditor)
};
