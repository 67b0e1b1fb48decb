#pragma once

#include "console/calling/SIPCallDetailRow.h"
#include "console/calling/SIPNavigation.h"
#include "engine/groups/CallingGroups.h"
#include "model/ConsoleArrays.h"
#include "ui/toolkit/widgets/CommonButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The calling window's editor of one phone-book entry (index 0 to 7): a new entry is typed
    and saved; a stored one is called, deleted, or edited and saved. An entry calls another
    console by its unique code or a SIP address with its transport, codec and bit rate;
    stream addresses show neither the call type nor the details. The editor mirrors the
    stored entry while it shows it, changes from the console included. Names and addresses
    are only drawn and handed to the command builders. Message thread. */
class SIPBookEntryPage : public juce::Component,
                         private juce::Button::Listener,
                         private juce::Label::Listener,
                         private SyncPropertyBase<juce::String>::Listener,
                         private SyncPropertyBase<int>::Listener
{
public:
    enum CallType : int
    {
        uniqueCode = 0,
        sipAddress = 1
    };

    static constexpr int numEntries = 8;
    static constexpr int codeLength = 6;

    SIPBookEntryPage (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedPhoneBookEntry,
                      Property<int>& selectedSlot, sigslot::signal_st<int>& deleteEntryRequest);
    ~SIPBookEntryPage() override;

    // The editor's fields.
    Property<juce::String> name;
    Property<juce::String> address;
    Property<int> callType { uniqueCode };
    SIPUtils::CallDetailRow& getDetails() noexcept { return details; }

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getAddressLabel() noexcept { return addressLabel; }
    BasicVLButton& getSipSelector() noexcept { return sipSelector; }
    BasicVLButton& getCodeSelector() noexcept { return codeSelector; }
    BasicVLButton& getDeleteButton() noexcept { return deleteButton; }
    BasicVLButton& getCancelButton() noexcept { return cancelButton; }
    BasicVLButton& getCallButton() noexcept { return callButton; }
    BasicVLButton& getSaveButton() noexcept { return saveButton; }
    bool holdsEntry() const noexcept { return entry != nullptr; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    void selectIndex (int index);
    void loadEntry();
    void resetFields();
    void attachToEntry();
    void detachFromEntry();
    void updateFlags();
    void updateButtons();
    void saveEntry (int index);
    void removeEntry (int index);
    void sendCall();
    void showCallType (int type);
    void setUpEditor (juce::TextEditor&, bool addressEditor);

    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedPhoneBookEntry;
    Property<int>& selectedSlot;
    VlSyncTypes::SIPCalling calling;
    VlSyncTypes::SIPPhoneBookEntries phoneBook;
    std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> entry;
    const juce::String namePlaceholder;

    bool isNew = true, nameEmpty = true, addressEmpty = true;
    bool nameChanged = false, addressChanged = false, transportChanged = false, codecChanged = false, bitrateChanged = false;
    bool callTypeUnchanged = false, editingName = false, editingAddress = false;

    SIPUtils::CallDetailRow details;
    BasicVLButton sipSelector, codeSelector, deleteButton, cancelButton, callButton, saveButton;
    juce::Label nameLabel, addressLabel;
    juce::Rectangle<int> nameArea, addressArea;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPBookEntryPage)
};

/** Asks before a phone-book entry is deleted. "Delete" deletes it and returns to the
    make-a-call page (home when that page is not on the stack); "Cancel" returns to the
    editor. Message thread. */
class SIPDeleteEntryWarning : public juce::Component,
                              private juce::Button::Listener
{
public:
    SIPDeleteEntryWarning (SIPUtils::SIPConfigNavigation& navigationStack, Property<int>& selectedPhoneBookEntry,
                           sigslot::signal_st<int>& deleteEntryRequest);
    ~SIPDeleteEntryWarning() override;

    BasicVLButton& getDeleteButton() noexcept { return deleteButton; }
    BasicVLButton& getCancelButton() noexcept { return cancelButton; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    SIPUtils::SIPConfigNavigation& navigationStack;
    Property<int>& selectedPhoneBookEntry;
    sigslot::signal_st<int>& deleteEntryRequest;
    BasicVLButton deleteButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPDeleteEntryWarning)
};
