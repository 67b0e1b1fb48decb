#include "videoconsole/ui/kit/VLZTextEditor.h"

#include "ui/toolkit/fonts/FontFactory.h"

#include <algorithm>

VLZTextEditor::VLZTextEditor (juce::String captionText, std::optional<juce::String> placeholder,
                              std::optional<InputRestriction> restriction, int, int width)
    : labelWidth (width)
{
    // The application's font, not the video one: typed text may be in any script.
    const auto font = getFontWithPointHeight (15.0f, false);

    caption.setText (captionText, juce::dontSendNotification);
    caption.setFont (font);
    caption.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (caption);

    if (placeholder.has_value())
        editor.setTextToShowWhenEmpty (*placeholder, juce::Colour (0xff808080u));

    if (restriction.has_value())
        editor.setInputRestrictions (restriction->maxLength, restriction->allowedCharacters);

    editor.setFont (font);
    editor.applyFontToAllText (font);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor.applyColourToAllText (juce::Colours::white);
    editor.setJustification (juce::Justification::centredLeft);
    editor.addListener (this);
    addAndMakeVisible (editor);

    addChildComponent (button);
    setWantsKeyboardFocus (true);

    connections.emplace_back (text.changed.connect ([this] (const juce::String&) { showText(); }));
}

VLZTextEditor::~VLZTextEditor()
{
    editor.removeListener (this);
}

void VLZTextEditor::setChildComponentIDs (const juce::String& id)
{
    caption.setComponentID (id);
    editor.setComponentID (id);
}

void VLZTextEditor::showText()
{
    if (editor.getText() != text.get())
        editor.setText (text.get(), false);
}

void VLZTextEditor::commitText()
{
    text.set (editor.getText());
}

void VLZTextEditor::textEditorTextChanged (juce::TextEditor&)
{
    if (! button.isVisible())
        commitText();
}

void VLZTextEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitText();
    editor.giveAwayKeyboardFocus();
}

void VLZTextEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    showText();
    editor.giveAwayKeyboardFocus();
}

void VLZTextEditor::commitUnlessButtonShown()
{
    // Without the button every keystroke stores, but the editor tells of a change only later:
    // a keystroke whose notice has not arrived when the focus goes is stored now, not lost.
    if (! button.isVisible() && editor.getText() != text.get())
        commitText();
}

void VLZTextEditor::textEditorFocusLost (juce::TextEditor&)
{
    commitUnlessButtonShown();

    // A press on the widget itself (its button's area) keeps the typed text for the button.
    if (isVisible() && ! isMouseOver (false))
        showText();
}

void VLZTextEditor::focusLost (FocusChangeType)
{
    commitUnlessButtonShown();
    showText();
}

void VLZTextEditor::enablementChanged()
{
    editor.setAlpha (isEnabled() ? 1.0f : 0.5f);
    button.setToggleState (isEnabled(), juce::dontSendNotification);
}

void VLZTextEditor::resized()
{
    auto area = getLocalBounds();
    caption.setBounds (area.removeFromLeft (std::min (area.getWidth(), labelWidth)));
    area.removeFromLeft (5);

    if (button.isVisible())
    {
        button.setBounds (area.removeFromRight (70));
        area.removeFromRight (5);
    }

    editor.setBounds (area);
}
