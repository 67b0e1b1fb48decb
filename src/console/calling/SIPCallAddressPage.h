#pragma once

#include "console/calling/SIPCallDetailRow.h"
#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The calling window's page for calling a SIP address: the address field, the transport,
    codec and bit-rate choice, and "Call", which dials the field's text on the chosen slot and
    takes the window home. The choice and the typed address stay between visits. The field's
    editor opens whenever the page is shown and closes, keeping its text, when it is hidden.
    Message thread. */
class SIPCallAddressPage : public juce::Component,
                           private juce::Button::Listener,
                           private juce::Label::Listener
{
public:
    SIPCallAddressPage (SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedSlot, VlSyncTypes::SIPCalling& calling);
    ~SIPCallAddressPage() override;

    juce::Label& getAddressField() noexcept { return addressField; }
    BasicVLButton& getCallButton() noexcept { return callButton; }
    SIPUtils::CallDetailRow& getDetails() noexcept { return details; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getFieldFrame() const noexcept { return fieldFrame; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void showPlaceholderWhenEmpty();

    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedSlot;
    VlSyncTypes::SIPCalling& calling;
    SIPUtils::CallDetailRow details;
    BasicVLButton callButton;
    juce::Label addressField;
    juce::Rectangle<int> titleArea, fieldFrame;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPCallAddressPage)
};
