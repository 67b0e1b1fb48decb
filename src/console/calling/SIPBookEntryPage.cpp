#include "console/calling/SIPBookEntryPage.h"

#include "console/calling/SIPCallOptions.h"
#include "console/calling/SIPCommands.h"
#include "console/calling/SIPTextFields.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    using SIPUtils::SIPConfigNav;

    constexpr float selectorShade = 0.8333333f;

    /** The two entry pages' shared frame: 75 px clear on either side, five rows of one height
        in the 60 px less than the page's height. */
    struct BookEntryRows
    {
        explicit BookEntryRows (juce::Rectangle<int> bounds)
            : area (bounds.withTrimmedLeft (75).withWidth (juce::jmax (0, bounds.getWidth() - 150))),
              rowHeight (juce::jmax (0, bounds.getHeight() - 60) / 5)
        {
        }

        juce::Rectangle<int> nextRow() { return area.removeFromTop (rowHeight); }
        void gap (int height) { area.removeFromTop (height); }

        /** The last row: the left part to the half less 10 px, the right from 10 px after it. */
        std::pair<juce::Rectangle<int>, juce::Rectangle<int>> buttonRow()
        {
            auto row = area.removeFromBottom (rowHeight);
            const auto half = (int) ((float) row.getWidth() / 2.0f);
            auto left = row.withWidth (juce::jmax (0, half - 10));
            auto right = row.withTrimmedLeft (juce::jmin (row.getWidth(), half + 10));
            return { left, right };
        }

        juce::Rectangle<int> area;
        int rowHeight;
    };

    bool isStreamAddress (const juce::String& text)
    {
        for (auto* prefix : { "rtsp://", "icecast://", "rtsps://", "icecasts://" })
            if (text.startsWithIgnoreCase (prefix))
                return true;

        return false;
    }

}

//==============================================================================
SIPBookEntryPage::SIPBookEntryPage (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigation, Property<int>& selectedEntry,
                                    Property<int>& slot, sigslot::signal_st<int>& deleteEntryRequest)
    : navigationStack (navigation),
      selectedPhoneBookEntry (selectedEntry),
      selectedSlot (slot),
      calling (tree),
      phoneBook (tree),
      namePlaceholder (juce::translate ("Enter Name")),
      sipSelector (juce::translate ("SIP"), getColour (108), scaledColour (getColour (108), selectorShade)),
      codeSelector ("Velmaro", getColour (108), scaledColour (getColour (108), selectorShade)),
      deleteButton (juce::translate ("Delete"), getColour (264), getColour (265)),
      cancelButton (juce::translate ("Cancel"), getColour (264), getColour (265)),
      callButton (juce::translate ("Call"), getColour (262), getColour (263)),
      saveButton (juce::translate ("Save"), getColour (262), getColour (263))
{
    setOpaque (false);

    for (auto* button : details.getButtons())
        addAndMakeVisible (button);

    codeSelector.setText ("Velmaro", 16.0f, getColour (64));

    for (auto* button : { &sipSelector, &codeSelector, &deleteButton, &cancelButton, &callButton, &saveButton })
    {
        button->setTitle (button->getAttributedText().getText());
        button->addListener (this);
        addChildComponent (button);
    }

    for (auto* label : { &nameLabel, &addressLabel })
    {
        label->setEditable (true, false, false);
        label->setFont (getFontWithPointHeight (16.0f, false));
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, getColour (64));
        label->setColour (juce::Label::textWhenEditingColourId, getColour (64));
        label->setOpaque (false);
        label->addListener (this);
        addAndMakeVisible (label);
    }

    nameLabel.setTitle (namePlaceholder);
    addressLabel.setTitle (juce::translate ("Enter SIP Address"));

    auto connect = [this] (auto& value, auto reaction) {
        connections.emplace_back (value.changed.connect (reaction));
        reaction (value.get());
    };

    connect (name, [this] (const juce::String& text) {
        if (nameLabel.getText() != text)
            nameLabel.setText (text, juce::dontSendNotification);

        updateFlags();
        updateButtons();
    });
    connect (address, [this] (const juce::String& text) {
        if (addressLabel.getText() != text)
            addressLabel.setText (text, juce::dontSendNotification);

        updateFlags();
        updateButtons();
    });

    // The row shows the labels and keeps the bit rate to the codec; the page follows both.
    for (auto* value : { &details.transport, &details.codec, &details.bitrate })
        connect (*value, [this] (int) {
            updateFlags();
            updateButtons();
        });

    connect (callType, [this] (int type) { showCallType (type); });

    connections.emplace_back (selectedPhoneBookEntry.changed.connect ([this] (int index) { selectIndex (index); }));
    selectIndex (selectedPhoneBookEntry.get());
    resized();
    repaint();
    connections.emplace_back (deleteEntryRequest.connect ([this] (int index) { removeEntry (index); }));
}

SIPBookEntryPage::~SIPBookEntryPage()
{
    connections.clear();
    detachFromEntry();

    for (auto* label : { &nameLabel, &addressLabel })
    {
        label->hideEditor (true);
        label->removeListener (this);
    }

    for (auto* button : { &sipSelector, &codeSelector, &deleteButton, &cancelButton, &callButton, &saveButton })
        button->removeListener (this);
}

//==============================================================================
void SIPBookEntryPage::selectIndex (int index)
{
    detachFromEntry();
    entry = index >= 0 && phoneBook.contains (index) ? phoneBook.get (index) : nullptr;
    isNew = entry == nullptr;

    if (entry != nullptr)
        loadEntry();
    else
        resetFields();

    attachToEntry();

    // The flags follow the fields' reactions only; a field that loads unchanged runs none, so
    // every flag is taken again from the fields and the entry before the buttons are chosen.
    updateFlags();
    updateButtons();
}

void SIPBookEntryPage::loadEntry()
{
    // The codec resets the bit rate; the stored bit rate comes after it.
    name.set (entry->entryName.getValue());
    address.set (entry->phoneBookCallAddress.getValue());
    details.transport.set (SIPUtils::transportFromString (entry->transportType.getValue()));
    details.codec.set (SIPUtils::codecFromString (entry->codecType.getValue()));
    details.bitrate.set (SIPUtils::bitrateToIndex (entry->bitRate.getValue()));
    callType.set (entry->phoneBookCallType.getValue());
}

void SIPBookEntryPage::resetFields()
{
    name.set ({});
    details.transport.set (SIPUtils::CallDetailRow::defaultTransport);
    details.codec.set (SIPUtils::CallDetailRow::defaultCodec);
    details.bitrate.set (SIPUtils::CallDetailRow::defaultBitrate);
    callType.forceSet (uniqueCode);   // always announced: its reaction clears the address
}

void SIPBookEntryPage::attachToEntry()
{
    if (entry == nullptr)
        return;

    for (auto* text : { &entry->entryName, &entry->phoneBookCallAddress, &entry->transportType, &entry->codecType })
    {
        text->addListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));
        syncPropertyChanged (text);
    }

    for (auto* number : { &entry->bitRate, &entry->phoneBookCallType })
    {
        number->addListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
        syncPropertyChanged (number);
    }
}

void SIPBookEntryPage::detachFromEntry()
{
    if (entry == nullptr)
        return;

    for (auto* text : { &entry->entryName, &entry->phoneBookCallAddress, &entry->transportType, &entry->codecType })
        text->removeListener (static_cast<SyncPropertyBase<juce::String>::Listener*> (this));

    for (auto* number : { &entry->bitRate, &entry->phoneBookCallType })
        number->removeListener (static_cast<SyncPropertyBase<int>::Listener*> (this));
}

void SIPBookEntryPage::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (entry == nullptr)
        return;

    const auto stored = property->getValue();

    if (property == &entry->entryName)
        name.set (stored);
    else if (property == &entry->phoneBookCallAddress)
        address.set (stored);
    else if (property == &entry->transportType)
        details.transport.set (SIPUtils::transportFromString (stored));
    else if (property == &entry->codecType)
        details.codec.set (SIPUtils::codecFromString (stored));
}

void SIPBookEntryPage::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (entry == nullptr)
        return;

    if (property == &entry->bitRate)
        details.bitrate.set (SIPUtils::bitrateToIndex (property->getValue()));
    else if (property == &entry->phoneBookCallType)
        callType.set (property->getValue());
}

//==============================================================================
void SIPBookEntryPage::updateFlags()
{
    const auto stored = entry != nullptr;
    nameEmpty = name.get().isEmpty() || name.get() == namePlaceholder;
    addressEmpty = address.get().isEmpty();
    nameChanged = stored && name.get() != entry->entryName.getValue();
    addressChanged = stored && address.get() != entry->phoneBookCallAddress.getValue();
    transportChanged = stored && entry->transportType.getValue() != sipTransportToString (details.transport.get(), false);
    codecChanged = stored && entry->codecType.getValue() != SIPUtils::codecToString (details.codec.get(), false);
    bitrateChanged = stored && entry->bitRate.getValue() != SIPUtils::indexToBitrate (details.bitrate.get());
    callTypeUnchanged = stored && callType.get() == entry->phoneBookCallType.getValue();
}

void SIPBookEntryPage::updateButtons()
{
    const auto changed = nameChanged || addressChanged || transportChanged || codecChanged || bitrateChanged;
    const auto stored = ! isNew && callTypeUnchanged && ! changed;

    deleteButton.setVisible (stored);
    callButton.setVisible (stored);
    cancelButton.setVisible (! stored);
    saveButton.setVisible (! stored);

    const auto nothingTyped = nameEmpty && addressEmpty;
    saveButton.setEnabled (! nothingTyped);
    saveButton.setAlpha (nothingTyped ? 0.5f : 1.0f);

    const auto stream = entry != nullptr && isStreamAddress (entry->phoneBookCallAddress.getValue());

    for (auto* button : details.getButtons())
        button->setVisible (callType.get() == sipAddress && ! stream);

    sipSelector.setVisible (! stream);
    codeSelector.setVisible (! stream);

    if (auto* editor = addressLabel.getCurrentTextEditor())
        setUpEditor (*editor, true);
}

void SIPBookEntryPage::showCallType (int type)
{
    auto look = [] (BasicVLButton& selector, bool selected) {
        const auto base = getColour (selected ? 113 : 108);
        selector.setGradientColours (base, scaledColour (base, selectorShade));
        selector.setText (selector.getAttributedText().getText(), 16.0f, getColour (selected ? 65 : 64));
    };

    look (sipSelector, type == sipAddress);
    look (codeSelector, type == uniqueCode);

    if (entry != nullptr)
        address.set (type == entry->phoneBookCallType.getValue() ? entry->phoneBookCallAddress.getValue() : juce::String());
    else
        address.set ({});

    updateFlags();
    updateButtons();
    resized();
    repaint();
}

//==============================================================================
void SIPBookEntryPage::saveEntry (int index)
{
    if (index < 0 || index >= numEntries)
        return;

    detachFromEntry();
    entry = phoneBook.getOrAdd (index);
    entry->entryName.setValue (name.get());
    entry->phoneBookCallAddress.setValue (address.get());
    entry->transportType.setValue (sipTransportToString (details.transport.get(), false));
    entry->codecType.setValue (SIPUtils::codecToString (details.codec.get(), false));
    entry->bitRate.setValue (SIPUtils::indexToBitrate (details.bitrate.get()));
    entry->phoneBookCallType.setValue (callType.get());
    attachToEntry();
}

void SIPBookEntryPage::removeEntry (int index)
{
    detachFromEntry();

    if (phoneBook.contains (index))
        phoneBook.remove (index);

    entry = nullptr;
    isNew = true;
    resetFields();
    updateFlags();
    updateButtons();
}

void SIPBookEntryPage::sendCall()
{
    const auto command = SIPCommands::dialPhoneBookEntry (addressLabel.getText (true), details.getButton (SIPUtils::CallDetailRow::Detail::codec).getText(),
                                                          details.getButton (SIPUtils::CallDetailRow::Detail::transport).getText(),
                                                          details.getButton (SIPUtils::CallDetailRow::Detail::bitrate).getText(), selectedSlot.get());
    SIPCommands::dial (calling, command);
}

void SIPBookEntryPage::buttonClicked (juce::Button* button)
{
    if (button == &sipSelector)
    {
        callType.set (sipAddress);
    }
    else if (button == &codeSelector)
    {
        callType.set (uniqueCode);
    }
    else if (button == &saveButton)
    {
        saveEntry (selectedPhoneBookEntry.get());
        selectedPhoneBookEntry.set (-1);
        SIPUtils::popSipConfigPage (navigationStack);
    }
    else if (button == &cancelButton)
    {
        selectedPhoneBookEntry.set (-1);
        SIPUtils::popSipConfigPage (navigationStack);
    }
    else if (button == &deleteButton)
    {
        SIPUtils::pushSipConfigPage (navigationStack, SIPConfigNav::DeleteEntryWarning);
    }
    else if (button == &callButton)
    {
        sendCall();
        SIPUtils::resetSipConfigNavigation (navigationStack);
    }
}

//==============================================================================
void SIPBookEntryPage::labelTextChanged (juce::Label* label)
{
    if (label == &nameLabel)
        name.set (nameLabel.getText());
    else if (label == &addressLabel)
        address.set (addressLabel.getText());
}

void SIPBookEntryPage::setUpEditor (juce::TextEditor& editor, bool addressEditor)
{
    SIPUtils::styleFieldEditor (editor);
    editor.setMultiLine (false);

    // A unique code has six characters; a SIP address has no limit.
    if (addressEditor)
        editor.setInputRestrictions (callType.get() == uniqueCode ? codeLength : 0);
}

void SIPBookEntryPage::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    const auto isAddress = label == &addressLabel;
    (isAddress ? editingAddress : editingName) = true;
    setUpEditor (editor, isAddress);
}

void SIPBookEntryPage::editorHidden (juce::Label* label, juce::TextEditor&)
{
    (label == &addressLabel ? editingAddress : editingName) = false;
    repaint();
}

void SIPBookEntryPage::visibilityChanged()
{
    // A modal editor left open on a hidden page would swallow the next click elsewhere.
    if (! isVisible())
    {
        nameLabel.hideEditor (false);
        addressLabel.hideEditor (false);
    }
}

void SIPBookEntryPage::paint (juce::Graphics& g)
{
    SIPUtils::drawFieldFrame (g, nameArea);
    SIPUtils::drawFieldFrame (g, addressArea);

    g.setColour (getColour (70));
    g.setFont (getFontWithPointHeight (16.0f, false));

    if (nameLabel.getText().isEmpty() && ! editingName)
        g.drawText (namePlaceholder, nameArea, juce::Justification::centred, true);

    if (addressLabel.getText().isEmpty() && ! editingAddress)
        g.drawText (callType.get() == sipAddress ? juce::translate ("Enter SIP Address") : juce::translate ("Enter unique code"), addressArea,
                    juce::Justification::centred, true);
}

void SIPBookEntryPage::resized()
{
    BookEntryRows rows (getLocalBounds());
    const auto [left, right] = rows.buttonRow();

    auto selectors = rows.nextRow();
    const auto half = juce::jmax (0, (selectors.getWidth() - 10) / 2);
    sipSelector.setBounds (selectors.removeFromLeft (half));
    selectors.removeFromLeft (10);
    codeSelector.setBounds (selectors);
    rows.gap (10);
    nameArea = rows.nextRow();
    rows.gap (15);
    addressArea = rows.nextRow();
    rows.gap (15);
    details.layOut (rows.nextRow());

    nameLabel.setBounds (nameArea);
    addressLabel.setBounds (addressArea);
    deleteButton.setBounds (left);
    cancelButton.setBounds (left);
    callButton.setBounds (right);
    saveButton.setBounds (right);
}

//==============================================================================
SIPDeleteEntryWarning::SIPDeleteEntryWarning (SIPUtils::SIPConfigNavigation& navigation, Property<int>& selectedEntry,
                                              sigslot::signal_st<int>& request)
    : navigationStack (navigation),
      selectedPhoneBookEntry (selectedEntry),
      deleteEntryRequest (request),
      deleteButton (juce::translate ("Delete"), getColour (264), getColour (265)),
      cancelButton (juce::translate ("Cancel"), getColour (262), getColour (263))
{
    setOpaque (false);

    for (auto* button : { &deleteButton, &cancelButton })
    {
        button->setTitle (button->getAttributedText().getText());
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

SIPDeleteEntryWarning::~SIPDeleteEntryWarning()
{
    deleteButton.removeListener (this);
    cancelButton.removeListener (this);
}

void SIPDeleteEntryWarning::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
    {
        SIPUtils::popSipConfigPage (navigationStack);
        return;
    }

    if (button != &deleteButton)
        return;

    deleteEntryRequest (selectedPhoneBookEntry.get());
    selectedPhoneBookEntry.set (-1);

    // Back to the make-a-call page the editor was opened from, or home without one.
    auto stack = navigationStack.get();

    while (! stack.empty() && stack.back() != SIPConfigNav::MakeACall)
        stack.pop_back();

    if (stack.empty())
        SIPUtils::resetSipConfigNavigation (navigationStack);
    else
        navigationStack.set (stack);
}

void SIPDeleteEntryWarning::paint (juce::Graphics& g)
{
    auto area = getLocalBounds();
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (28.0f, true));
    g.drawText (juce::translate ("Are you sure?"), area.removeFromTop (juce::jmin (getHeight(), 150)), juce::Justification::centred, true);

    g.setColour (scaledColour (getColour (64), 0.71428573f));
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.drawText (juce::translate ("This cannot be undone."), area.removeFromTop (juce::jmax (0, juce::jmin (getHeight() - 150, 75))),
                juce::Justification::centred, true);
}

void SIPDeleteEntryWarning::resized()
{
    BookEntryRows rows (getLocalBounds());
    const auto [left, right] = rows.buttonRow();
    cancelButton.setBounds (left);
    deleteButton.setBounds (right);
}
