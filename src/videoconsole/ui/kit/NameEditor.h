#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class FillComponent;

/** A name shown as text that becomes a one-line editor: by a click (click-to-edit), or when
    the owner sets `editing` (owner-started, with the whole text selected and underlined).
    Return or a focus change commits the text, an empty text commits `defaultName`; Escape
    drops what was typed. `name` emits only when the committed name differs. The editor is
    made when first needed: a name that is only shown (a list of hundreds) costs a label.
    Message thread. */
class NameEditor : public juce::Component,
                   public juce::TooltipClient,
                   public juce::TextEditor::Listener
{
public:
    enum Mode
    {
        clickToEdit = 0,
        ownerStarted = 1
    };

    NameEditor (float pointSize, juce::Justification, int mode, juce::Font font);
    ~NameEditor() override;

    Property<bool> editing { false };
    /** Whether a name too wide for the widget shows whole as a tooltip. */
    Property<bool> tooltipIfTruncated { false };
    Property<juce::String> name;
    Property<juce::String> defaultName;

    void setTextColour (juce::Colour);
    /** Handed to the editor; not owned. */
    void setInputFilter (juce::TextEditor::InputFilter*);

    juce::Label& getLabel() noexcept { return label; }
    /** Made now when it was not yet. */
    juce::TextEditor& getEditor();
    const FillComponent& getUnderline() const noexcept { return *underline; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    juce::String getTooltip() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

private:
    void setDisplayedText (const juce::String&);
    void onEditingChanged (bool);
    void commitEdit();

    const int mode;
    const juce::Font shownFont;
    const juce::Justification justification;
    juce::Label label;
    std::unique_ptr<juce::TextEditor> editor;
    std::optional<juce::Colour> textColour;
    juce::TextEditor::InputFilter* inputFilter = nullptr;
    std::unique_ptr<FillComponent> underline;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NameEditor)
};
