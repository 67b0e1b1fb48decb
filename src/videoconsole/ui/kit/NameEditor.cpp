#include "videoconsole/ui/kit/NameEditor.h"

#include "ui/toolkit/widgets/FillComponent.h"

#include <cmath>

NameEditor::NameEditor (float pointSize, juce::Justification j, int m, juce::Font font)
    : mode (m),
      shownFont (font.withPointHeight (pointSize)),
      justification (j),
      underline (std::make_unique<FillComponent> (juce::Colour (0x00000000u), FillComponent::rectangle, 3.0f))
{
    label.setBorderSize ({});
    label.setFont (shownFont);
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (1.0f);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    addChildComponent (*underline);
    addMouseListener (this, true);

    connections.emplace_back (editing.changed.connect ([this] (bool on) { onEditingChanged (on); }));
    connections.emplace_back (name.changed.connect ([this] (const juce::String& text) { setDisplayedText (text); }));
    setDisplayedText (name.get());
}

NameEditor::~NameEditor()
{
    if (editor != nullptr)
        editor->removeListener (this);

    removeMouseListener (this);
}

juce::TextEditor& NameEditor::getEditor()
{
    if (editor != nullptr)
        return *editor;

    // A text editor watches the whole desktop's mouse from its construction, which asks the
    // display where the pointer is: too dear for every name of a long list that only shows.
    editor = std::make_unique<juce::TextEditor>();
    auto& e = *editor;
    e.setBorder ({});
    e.setIndents (0, 3);
    e.setFont (shownFont);
    e.setJustification (justification);
    e.setMultiLine (false);
    e.setScrollbarsShown (false);
    e.setPopupMenuEnabled (false);
    e.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000u));
    e.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000u));
    e.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000u));

    if (textColour.has_value())
    {
        e.setColour (juce::TextEditor::textColourId, *textColour);
        e.setColour (juce::TextEditor::highlightedTextColourId, *textColour);
    }

    e.setInputFilter (inputFilter, false);
    e.setText (label.getText(), false);
    e.applyFontToAllText (shownFont);
    e.setReadOnly (true);
    e.addListener (this);
    e.setBounds (getLocalBounds());
    // Under the underline, as when it was made with the row.
    addChildComponent (e, getIndexOfChildComponent (underline.get()));
    return e;
}

void NameEditor::setDisplayedText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);

    if (editor != nullptr)
        editor->setText (text, false);
}

void NameEditor::setTextColour (juce::Colour colour)
{
    label.setColour (juce::Label::textColourId, colour);
    textColour = colour;

    if (editor != nullptr)
    {
        editor->setColour (juce::TextEditor::textColourId, colour);
        editor->setColour (juce::TextEditor::highlightedTextColourId, colour);
        editor->applyColourToAllText (colour);
    }

    underline->colour.set (colour);
}

void NameEditor::setInputFilter (juce::TextEditor::InputFilter* filter)
{
    inputFilter = filter;

    if (editor != nullptr)
        editor->setInputFilter (filter, false);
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

    if (on)
    {
        auto& e = getEditor();
        e.setVisible (true);
        e.setReadOnly (false);
        e.grabKeyboardFocus();

        if (mode == ownerStarted)
        {
            e.selectAll();
            underline->setVisible (true);
        }

        return;
    }

    if (editor != nullptr)
    {
        editor->setVisible (false);
        editor->setReadOnly (true);
        editor->setHighlightedRegion ({});
    }

    underline->setVisible (false);
}

void NameEditor::commitEdit()
{
    editing.set (false);

    auto committed = getEditor().getText();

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
    const bool editable = editor != nullptr && ! editor->isReadOnly() && editor->isEnabled();

    if (mode == clickToEdit && isMouseOverOrDragging (true) && ! editable)
    {
        g.setColour (juce::Colour (0xff383838u));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
    }
}

void NameEditor::resized()
{
    label.setBounds (getLocalBounds());

    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
    underline->setBounds (0, getHeight() - 1, getWidth(), 1);
}
