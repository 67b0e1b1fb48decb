#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The Wi-Fi pass phrase entry: a white rounded field, masked until "Show" is pressed.
    The text lives only in the editor; the owner reads it when it sends the join request and
    clears it (masking it again) whenever the flow moves on. Message thread. */
class PasswordWidget : public juce::Component,
                       public juce::TextEditor::Listener
{
public:
    PasswordWidget();
    ~PasswordWidget() override;

    Property<bool> showPassword { false };
    sigslot::signal_st<> returnPressed;

    static constexpr juce::juce_wchar maskCharacter = 0x25cf;

    juce::TextEditor& getEditor() noexcept { return editor; }
    juce::TextButton& getShowButton() noexcept { return showButton; }
    juce::String getText() const { return editor.getText(); }

    /** Empties the field and masks it. */
    void clear();

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void applyShowPassword (bool show);

    juce::TextEditor editor;
    juce::TextButton showButton;
    sigslot::scoped_connection showConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasswordWidget)
};
