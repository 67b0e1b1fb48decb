#pragma once

#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The calling window's page for calling another console by its unique code: at most six
    Latin letters or digits, sent in upper case on the chosen slot by the return key or
    "Done", after which the window goes home. The field's editor opens whenever the page is
    shown, so the user can type at once. Message thread. */
class SIPEnterCode : public juce::Component,
                     private juce::Button::Listener,
                     private juce::Label::Listener,
                     private juce::TextEditor::Listener
{
public:
    SIPEnterCode (SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot, VlSyncTypes::SIPCalling& calling);
    ~SIPEnterCode() override;

    juce::Label& getCodeField() noexcept { return codeField; }
    BasicVLButton& getDoneButton() noexcept { return doneButton; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void sendCodeCommand();

    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedSlot;
    VlSyncTypes::SIPCalling& calling;
    juce::Rectangle<int> titleArea;
    juce::Label codeField;
    BasicVLButton doneButton;
    juce::TextEditor::LengthAndCharacterRestriction inputFilter;
    juce::String storedCode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPEnterCode)
};
