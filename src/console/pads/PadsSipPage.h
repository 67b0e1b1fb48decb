#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleArrays.h"
#include "model/SoundPads.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class SipButton;
class SyncTree;

/** One position of the console's phone book on the quick-dial page: the entry's name over its
    address, or "Unavailable" for a free position. Marked while it is the pad's entry. */
class QuickdialItem : public juce::Button,
                      private SyncPropertyBase<juce::String>::Listener
{
public:
    explicit QuickdialItem (std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> entry);
    ~QuickdialItem() override;

    /** Marked as the pad's entry; a change redraws the text. */
    Property<bool> selected { false };

    bool hasEntry() const noexcept { return entry != nullptr; }
    /** The entry's phone-book index; -1 for a free position. */
    int getEntryIndex() const;
    void updateText();

    const juce::AttributedString& getLabel() const noexcept { return label; }
    juce::Colour getTextColour() const noexcept { return textColour; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override { updateText(); }

    std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> entry;
    juce::AttributedString label;
    juce::Colour textColour, fillTop, fillBottom;
    sigslot::scoped_connection selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickdialItem)
};

/** The editor of a Ringlo quick-dial pad: the first eight positions of the console's phone
    book, of which a click gives the pad its entry (and its name), and the call slot the pad
    dials on. The pad always latches; the page only says so.

    The page follows the selected pad (a negative index keeps the pad) and shows the pad's
    values as the console reports them. The items are built afresh on every change of the
    phone book (a whole new state of the console included). Main and compact consoles.
    Message thread only. */
class PadsSipPage : public juce::Component,
                    private juce::Button::Listener,
                    private SyncArray::Indexed<VlSyncTypes::SIPPhoneBookEntry>::Listener,
                    private SyncPropertyBase<int>::Listener
{
public:
    static constexpr int numItems = 8, numCallSlots = 3;

    PadsSipPage (SyncTree& syncTree, VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    ~PadsSipPage() override;

    /** Binds the pad of that index; a negative index keeps the pad. */
    void selectedPadChanged (int index);
    /** The eight items built afresh from the phone book, the pad's entry marked. */
    void rebuildQuickdials();

    /** "Ringlo 1" to "Ringlo 3" for slots 0 to 2; empty for any other. */
    static juce::String callSlotName (int slot);

    /** The call slot menu: one item per slot (id slot + 1), the pad's slot ticked. */
    juce::PopupMenu buildCallSlotMenu() const;
    /** What the menu's answer does: a slot id writes that slot to the pad bound when the
        answer comes; 0 (dismissed) or an answer after the page has gone does nothing. */
    std::function<void (int)> makeCallSlotMenuHandler();

    const std::vector<std::unique_ptr<QuickdialItem>>& getItems() const noexcept { return quickdialItems; }
    SipButton& getCallSlotButton() noexcept { return *callSlotButton; }
    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return pad; }
    VlSyncTypes::SIPPhoneBookEntries& getPhoneBook() noexcept { return *phoneBook; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void attachToPad();
    void detachFromPad();
    void showCallSlot();
    void markPadEntry();
    void callSlotChosen (int menuId);

    void buttonClicked (juce::Button*) override;
    void syncArrayChanged (SyncArray::Indexed<VlSyncTypes::SIPPhoneBookEntry>*) override { rebuildQuickdials(); }
    void syncPropertyChanged (SyncPropertyBase<int>*) override;

    VlSyncTypes::SoundPads& pads;
    std::unique_ptr<VlSyncTypes::SIPPhoneBookEntries> phoneBook;
    std::shared_ptr<VlSyncTypes::Pad> pad;
    std::unique_ptr<SipButton> callSlotButton;
    juce::Rectangle<int> titleBounds, modeCaptionBounds, selectCaptionBounds, modeBounds, callSlotCaptionBounds, itemsBounds;
    std::vector<std::unique_ptr<QuickdialItem>> quickdialItems;
    sigslot::scoped_connection selectedPadConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsSipPage)
};
