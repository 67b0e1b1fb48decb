#pragma once

#include "console/calling/SIPCallButtons.h"
#include "console/calling/SIPNavigation.h"
#include "model/ConsoleArrays.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** One quick dial: a phone-book entry's name over its address, or "Empty" dimmed when the
    phone book holds no entry at its index. It follows the entry's name and address. */
class SIPPhoneBookItem : public juce::Button,
                         private SyncPropertyBase<juce::String>::Listener
{
public:
    explicit SIPPhoneBookItem (std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> entry);
    ~SIPPhoneBookItem() override;

    /** The space kept between the texts and the button's sides (half of it above and below). */
    static constexpr float textInset = 8.0f;

    bool hasEntry() const noexcept { return entry != nullptr; }
    const juce::AttributedString& getText() const noexcept { return text; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;
    void updateEntryText();
    /** The texts, each line's font made smaller where the line is wider than the width (a
        text without spaces cannot wrap). */
    juce::AttributedString composeText (float width) const;

    std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> entry;
    juce::AttributedString text;
    juce::Colour textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPPhoneBookItem)
};

/** The calling window's page for starting a call on the chosen slot: by a console's code, by
    SIP address, or from one of the eight quick dials of the console's phone book, which are
    rebuilt whenever the phone book changes. Message thread. */
class SIPMakeACall : public juce::Component,
                     private SyncArray::Indexed<VlSyncTypes::SIPPhoneBookEntry>::Listener
{
public:
    static constexpr int numQuickDials = 8;

    SIPMakeACall (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigationStack);
    ~SIPMakeACall() override;

    /** A quick dial was pressed, with its index 0 to 7. */
    sigslot::signal_st<int> quickDialPressed;

    SIPUtils::SIPCallButton& getCodeButton() noexcept { return codeButton; }
    SIPUtils::SIPCallButton& getAddressButton() noexcept { return addressButton; }
    SIPPhoneBookItem& getItem (int index) noexcept { return *items[(size_t) index]; }
    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void syncArrayChanged (SyncArray::Indexed<VlSyncTypes::SIPPhoneBookEntry>*) override;
    void rebuildQuickDials();

    SIPUtils::SIPConfigNavigation& navigationStack;
    SIPUtils::SIPCallVLButton codeButton;
    SIPUtils::SIPJoinCallButton addressButton;
    VlSyncTypes::SIPPhoneBookEntries phoneBook;
    std::array<std::unique_ptr<SIPPhoneBookItem>, numQuickDials> items;
    juce::Rectangle<int> titleArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SIPMakeACall)
};
