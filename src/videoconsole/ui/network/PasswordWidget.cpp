#include "videoconsole/ui/network/PasswordWidget.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"

PasswordWidget::PasswordWidget()
{
    const auto font = getFontWithPointHeight (17.0f, false);
    editor.setJustification (juce::Justification::centredLeft);
    editor.setFont (font);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.addListener (this);

    showButton.setButtonText (juce::translate ("Show"));
    showButton.getProperties().set (CorvaneStyles::fontSizeKey, 17.0);
    showButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    showButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    showButton.onClick = [this] { showPassword.set (! showPassword.get()); };

    addAndMakeVisible (editor);
    addAndMakeVisible (showButton);

    showConnection = showPassword.changed.connect ([this] (bool show) { applyShowPassword (show); });
    applyShowPassword (showPassword.get());
}

PasswordWidget::~PasswordWidget()
{
    editor.removeListener (this);
}

void PasswordWidget::clear()
{
    editor.clear();
    showPassword.set (false);
}

void PasswordWidget::applyShowPassword (bool show)
{
    const auto textColour = show ? juce::Colour (0xff308fffu) : juce::Colours::black;
    showButton.setColour (juce::TextButton::textColourOffId, textColour);
    showButton.setColour (juce::TextButton::textColourOnId, textColour);

    const juce::juce_wchar mask = show ? 0 : maskCharacter;

    if (editor.getPasswordCharacter() != mask)
    {
        editor.setPasswordCharacter (mask);
        editor.resized();
    }
}

void PasswordWidget::textEditorReturnKeyPressed (juce::TextEditor&)
{
    returnPressed();
}

void PasswordWidget::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

void PasswordWidget::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto buttonWidth = juce::jmin (58, w);
    showButton.setBounds (w - buttonWidth, 0, buttonWidth, h);
    editor.setBounds (0, 3, juce::jmax (0, w - 58), juce::jmax (0, h - 6));
}

void PasswordWidget::visibilityChanged()
{
    if (isVisible() && isShowing())
        editor.grabKeyboardFocus();
}
