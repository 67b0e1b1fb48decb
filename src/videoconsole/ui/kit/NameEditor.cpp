#include "videoconsole/ui/kit/NameEditor.h"

#include "ui/toolkit/widgets/FillComponent.h"

#include <cmath>

NameEditor::NameEditor (float pointSize, juce::Justification justification, int m, juce::Font font)
    : mode (m),
      underline (std::make_unique<FillComponent> (juce::Colour (0x00000000u), FillComponent::rectangle, 3.0f))
{
    const auto shownFont = font.withPointHeight (pointSize);

    label.setBorderSize ({});
    label.setFont (shownFont);
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (1.0f);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    editor.setBorder ({});
    editor.setIndents (0, 3);
    editor.setFont (shownFont);
    editor.applyFontToAllText (shownFont);
    editor.setJustification (justification);
    editor.setMultiLine (false);
    editor.setScrollbarsShown (false);
    editor.setPopupMenuEnabled (false);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000u));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));
    editor.setReadOnly (true);
    editor.addListener (this);
    addChildComponent (editor);

    addChildComponent (*underline);
    addMouseListener (this, true);

    connections.emplace_back (editing.changed.connect ([this] (bool on) { onEditingChanged (on); }));
    connections.emplace_back (name.changed.connect ([this] (const juce::String& text) { setDisplayedText (text); }));
    setDisplayedText (name.get());
}

NameEditor::~NameEditor()
{
    editor.removeListener (this);
    removeMouseListener (this);
}

void NameEditor::setDisplayedText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    editor.setText (text, false);
}

void NameEditor::setTextColour (juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
    editor.setColour (juce::TextEditor::textColourId, colour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, colour);
    editor.applyColourToAllText (colour);
    underline->colour.set (colour);
}

void NameEditor::setInputFilter (juce::TextEditor::InputFilter* filter)
{
    editor.setInputFilter (filter, false);
}

void NameEditor::mouseDown (const juce::MouseEvent&)
{
    if (mode == clickToEdit && ! editing.get())
        editing.set (true);
}

void NameEditor::mouseEnter (const juce::MouseEvent&)
{
    repaint();
}

void NameEditor::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void NameEditor::onEditingChanged (bool on)
{
    label.setVisible (! on);
    editor.setVisible (on);
    editor.setReadOnly (! on);

    if (on)
    {
        editor.grabKeyboardFocus();

        if (mode == ownerStarted)
        {
            editor.selectAll();
            underline->setVisible (true);
        }

        return;
    }

    editor.setHighlightedRegion ({});
    underline->setVisible (false);
}

void NameEditor::commitEdit()
{
    editing.set (false);

    auto committed = editor.getText();

    if (committed.isEmpty())
        committed = defaultName.get();

    name.set (committed);
    // An unchanged name emits nothing, so the shown text is put back here.
    setDisplayedText (name.get());
    repaint();
}

void NameEditor::textEditorTextChanged (juce::TextEditor&) {}

void NameEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    commitEdit();
}

void NameEditor::textEditorFocusLost (juce::TextEditor&)
{
    if (editing.get())
        commitEdit();
}

void NameEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    editing.set (false);
    setDisplayedText (name.get());
    repaint();
}

juce::String NameEditor::getTooltip()
{
    if (tooltipIfTruncated.get() && (float) label.getWidth() < std::ceil (label.getFont().getStringWidthFloat (label.getText())))
        return name.get();

    return {};
}

void NameEditor::paint (juce::Graphics& g)
{
    const bool editable = ! editor.isReadOnly() && editor.isEnabled();

    if (mode == clickToEdit && isMouseOverOrDragging (true) && ! editable)
    {
        g.setColour (juce::Colour (0xff383838u));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }
}

void NameEditor::resized()
{
    label.setBounds (getLocalBounds());
    editor.setBounds (getLocalBounds());
    underline->setBounds (0, getHeight() - 1, getWidth(), 1);
}
