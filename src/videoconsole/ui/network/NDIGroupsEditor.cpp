#include "videoconsole/ui/network/NDIGroupsEditor.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/network/NdiAddressChecks.h"

NDIGroupsEditor::NDIGroupsEditor (Target t)
    : target (std::move (t))
{
    const auto font = getFontWithPointHeight (15.0f, false);

    publicLabel.setText (juce::translate ("Public"), juce::dontSendNotification);
    publicLabel.setFont (font);
    addAndMakeVisible (publicLabel);

    publicToggle.setComponentID (CorvaneStyles::iosStyle);
    publicToggle.onClick = [this] { refreshApply(); };
    addAndMakeVisible (publicToggle);

    groupsField.setMultiLine (true, true);
    groupsField.setReturnKeyStartsNewLine (false);
    groupsField.setTextToShowWhenEmpty ("<>,<>...", juce::Colour (0xff808080u));
    groupsField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    groupsField.setJustification (juce::Justification::topLeft);
    groupsField.setFont (font);
    groupsField.addListener (this);
    addAndMakeVisible (groupsField);

    applyButton.setButtonText (juce::translate ("Apply"));
    applyButton.getProperties().set (CorvaneStyles::fontSizeKey, 15.0);
    applyButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff308fffu));
    applyButton.onClick = [this] { apply(); };
    addAndMakeVisible (applyButton);

    refreshApply();
}

NDIGroupsEditor::~NDIGroupsEditor()
{
    groupsField.removeListener (this);
}

void NDIGroupsEditor::groupsChanged (const juce::String& groups)
{
    storedGroups = groups;
    storedPublic = storedListIsPublic (groups);
    publicToggle.setToggleState (storedPublic, juce::dontSendNotification);
    groupsField.setText (ndiGroupsShown (groups), false);
    refreshApply();
}

void NDIGroupsEditor::refreshApply()
{
    const auto changed = ndiGroupsChanged (groupsField.getText(), publicToggle.getToggleState(), storedGroups, storedPublic);
    applyButton.setEnabled (changed);
    applyButton.setToggleState (changed, juce::dontSendNotification);
}

void NDIGroupsEditor::apply()
{
    target().set (stripPublicNdiGroup (groupsField.getText(), publicToggle.getToggleState()));
}

void NDIGroupsEditor::textEditorTextChanged (juce::TextEditor&)
{
    refreshApply();
}

void NDIGroupsEditor::resized()
{
    const auto w = getWidth();
    publicLabel.setBounds (0, 0, 66, 26);
    publicToggle.setBounds (66, 0, 46, 26);
    applyButton.setBounds (0, 49, 110, 28);
    groupsField.setBounds (175, 0, juce::jmax (0, w - 360), height);
}
