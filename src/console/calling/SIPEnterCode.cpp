#include "console/calling/SIPEnterCode.h"

#include "console/calling/SIPCommands.h"
#include "console/calling/SIPTextFields.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int maxCodeLength = 6;
    constexpr const char* codeCharacters = "0123456789qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
}

SIPEnterCode::SIPEnterCode (SIPUtils::SIPConfigNavigation& navigation, Property<int>& slot, VlSyncTypes::SIPCalling& c)
    : navigationStack (navigation),
      selectedSlot (slot),
      calling (c),
      doneButton ("Done", getColour (260), getColour (261)),
      inputFilter (maxCodeLength, codeCharacters)
{
    setOpaque (false);

    codeField.setEditable (true, false, false);
    codeField.setJustificationType (juce::Justification::centred);
    codeField.setFont (getFontWithPointHeight (16.0f, false));
    codeField.setColour (juce::Label::textColourId, getColour (64));
    codeField.setColour (juce::Label::textWhenEditingColourId, getColour (64));
    codeField.setColour (juce::Label::backgroundColourId, getColour (2));
    codeField.setTitle (juce::translate ("Enter unique code"));
    codeField.addListener (this);
    addAndMakeVisible (codeField);

    doneButton.setTitle ("Done");
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
}

SIPEnterCode::~SIPEnterCode()
{
    codeField.hideEditor (true);
    doneButton.removeListener (this);
    codeField.removeListener (this);
}

void SIPEnterCode::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // The page keeps the filter: the editor only borrows it.
    editor.setInputFilter (&inputFilter, false);
    SIPUtils::styleFieldEditor (editor);
    editor.addListener (this);
}

void SIPEnterCode::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    editor.removeListener (this);
}

void SIPEnterCode::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    storedCode = editor.getText();
    sendCodeCommand();
}

void SIPEnterCode::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    storedCode = codeField.getText();
    sendCodeCommand();
}

void SIPEnterCode::labelTextChanged (juce::Label*) {}

void SIPEnterCode::sendCodeCommand()
{
    const auto command = SIPCommands::dialByCode (storedCode.toUpperCase(), selectedSlot.get());
    storedCode = {};
    SIPCommands::dial (calling, command);
    SIPUtils::resetSipConfigNavigation (navigationStack);
}

void SIPEnterCode::visibilityChanged()
{
    SIPUtils::followPageVisibility (*this, codeField);
}

void SIPEnterCode::paint (juce::Graphics& g)
{
    g.fillAll (getColour (0));

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.drawText (juce::translate ("Enter unique code"), titleArea, juce::Justification::centred, true);

    g.setColour (getColour (121));
    g.drawRoundedRectangle (codeField.getBounds().expanded (6).toFloat(), 6.0f, 2.0f);
}

void SIPEnterCode::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto upper = (int) (h * 0.5);
    const auto titleHeight = juce::jmin (30, juce::jmax (0, upper - 15));
    titleArea = { 0, juce::jmax (0, upper - 15 - titleHeight), w, titleHeight };

    const auto lower = h - upper;
    const auto fieldY = upper - (lower < 50 ? (50 - lower) / 2 : 0);
    codeField.setBounds ((w - 200) / 2, fieldY, 200, 50);

    const auto below = juce::jmax (0, lower - 50);
    doneButton.setBounds ((w - 100) / 2, fieldY + 50 + (below - 35) / 2, 100, 35);
}
