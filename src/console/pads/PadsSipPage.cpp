#include "console/pads/PadsSipPage.h"

#include "model/SyncTree.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/SipButton.h"

#include <array>

//==============================================================================
QuickdialItem::QuickdialItem (std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> phoneBookEntry)
    : juce::Button ({}),
      entry (std::move (phoneBookEntry))
{
    if (entry != nullptr)
    {
        entry->entryName.addListener (this);
        entry->phoneBookCallAddress.addListener (this);
    }

    selectedConnection = selected.changed.connect ([this] (bool) { updateText(); });
    updateText();
}

QuickdialItem::~QuickdialItem()
{
    selectedConnection.disconnect();

    if (entry != nullptr)
    {
        entry->phoneBookCallAddress.removeListener (this);
        entry->entryName.removeListener (this);
    }
}

int QuickdialItem::getEntryIndex() const
{
    return entry != nullptr ? entry->phoneBookIdx.getValue() : -1;
}

void QuickdialItem::updateText()
{
    label = {};
    label.setJustification (juce::Justification::centred);

    if (entry != nullptr)
    {
        const auto isSelected = selected.get();
        textColour = getColour (isSelected ? 65 : 64);
        fillTop = getColour (isSelected ? 1 : 137);
        fillBottom = getColour (isSelected ? 1 : 138);
        label.append (entry->entryName.getValue(), getFontWithPointHeight (14.0f, true), textColour);
        label.append ("\n" + entry->phoneBookCallAddress.getValue(), getFontWithPointHeight (14.0f, false), textColour);
    }
    else
    {
        // A free position: a faint outline and a faint word; fillTop is the outline's colour.
        textColour = fillTop = getColour (64).withAlpha (0.2f);
        label.append (juce::translate ("Unavailable"), getFontWithPointHeight (14.0f, false), textColour);
    }

    repaint();
}

void QuickdialItem::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto bounds = getLocalBounds().toFloat();
    auto shown = label;

    if (entry != nullptr)
    {
        const auto pressed = [shouldDrawButtonAsDown] (juce::Colour c) { return shouldDrawButtonAsDown ? darkenedColour (c) : c; };
        g.setGradientFill (juce::ColourGradient::vertical (pressed (fillTop), bounds.getY(), pressed (fillBottom), bounds.getBottom()));
        g.fillRoundedRectangle (bounds, 8.0f);
        shown.setColour (pressed (textColour));
    }
    else
    {
        constexpr float lineThickness = 4.0f;
        g.setColour (fillTop);
        g.drawRoundedRectangle (bounds.reduced (lineThickness * 0.5f), 8.0f, lineThickness);
    }

    shown.draw (g, bounds);
}

//==============================================================================
PadsSipPage::PadsSipPage (SyncTree& tree, VlSyncTypes::SoundPads& padArray, Property<int>& selectedPadIndex)
    : pads (padArray),
      phoneBook (std::make_unique<VlSyncTypes::SIPPhoneBookEntries> (&tree)),
      callSlotButton (makeSipButton())
{
    callSlotButton->addListener (this);
    addAndMakeVisible (*callSlotButton);
    phoneBook->addListener (this);
    selectedPadConnection = selectedPadIndex.changed.connect ([this] (int index) { selectedPadChanged (index); });
    selectedPadChanged (selectedPadIndex.get());
    rebuildQuickdials();
}

PadsSipPage::~PadsSipPage()
{
    phoneBook->removeListener (this);
    detachFromPad();
    selectedPadConnection.disconnect();
    quickdialItems.clear();
    callSlotButton.reset();
    phoneBook.reset();
}

juce::String PadsSipPage::callSlotName (int slot)
{
    switch (slot)
    {
        case 0: return "Ringlo 1";
        case 1: return "Ringlo 2";
        case 2: return "Ringlo 3";
        default: return {};
    }
}

void PadsSipPage::selectedPadChanged (int index)
{
    if (index < 0)
        return;

    detachFromPad();
    pad = pads.get (index);

    if (pad == nullptr)
        return;

    attachToPad();
    showCallSlot();
    markPadEntry();
}

void PadsSipPage::attachToPad()
{
    pad->padSIPCallSlot.addListener (this);
    pad->padSIPPhoneBookEntry.addListener (this);
}

void PadsSipPage::detachFromPad()
{
    if (pad == nullptr)
        return;

    pad->padSIPCallSlot.removeListener (this);
    pad->padSIPPhoneBookEntry.removeListener (this);
    pad.reset();
}

void PadsSipPage::showCallSlot()
{
    callSlotButton->setText (callSlotName (pad->padSIPCallSlot.getValue()));
}

void PadsSipPage::markPadEntry()
{
    if (pad == nullptr)
        return;

    const auto entryIndex = pad->padSIPPhoneBookEntry.getValue();

    // A free position is never the pad's entry, whatever the pad holds.
    for (auto& item : quickdialItems)
        item->selected.set (item->hasEntry() && item->getEntryIndex() == entryIndex);
}

void PadsSipPage::rebuildQuickdials()
{
    for (auto& item : quickdialItems)
        removeChildComponent (item.get());

    quickdialItems.clear();

    for (int k = 0; k < numItems; ++k)
    {
        auto item = std::make_unique<QuickdialItem> (phoneBook->get (k));
        item->addListener (this);
        addAndMakeVisible (*item);
        quickdialItems.push_back (std::move (item));
    }

    resized();
    // Fresh items start unmarked; the pad's entry stays marked across a rebuild.
    markPadEntry();
}

void PadsSipPage::syncPropertyChanged (SyncPropertyBase<int>* changed)
{
    if (pad == nullptr)
        return;

    if (changed == &pad->padSIPCallSlot)
        showCallSlot();
    else if (changed == &pad->padSIPPhoneBookEntry)
        markPadEntry();
}

juce::PopupMenu PadsSipPage::buildCallSlotMenu() const
{
    juce::PopupMenu menu;
    const auto current = pad != nullptr ? pad->padSIPCallSlot.getValue() : -1;

    for (int slot = 0; slot < numCallSlots; ++slot)
        menu.addItem (slot + 1, callSlotName (slot), true, slot == current);

    return menu;
}

std::function<void (int)> PadsSipPage::makeCallSlotMenuHandler()
{
    return [safe = juce::Component::SafePointer<PadsSipPage> (this)] (int menuId) {
        if (auto* page = safe.getComponent())
            page->callSlotChosen (menuId);
    };
}

void PadsSipPage::callSlotChosen (int menuId)
{
    if (pad == nullptr || menuId < 1 || menuId > numCallSlots)
        return;

    pad->padSIPCallSlot.setValue (menuId - 1);
}

void PadsSipPage::buttonClicked (juce::Button* button)
{
    if (pad == nullptr)
        return;

    if (button == callSlotButton.get())
    {
        buildCallSlotMenu().showMenuAsync (juce::PopupMenu::Options().withMousePosition(), makeCallSlotMenuHandler());
        return;
    }

    for (auto& item : quickdialItems)
    {
        if (item.get() != button)
            continue;

        const auto entryIndex = item->getEntryIndex();
        const auto entry = entryIndex != -1 && phoneBook->size() > 0 ? phoneBook->get (entryIndex) : nullptr;
        pad->padName.setValue (entry != nullptr ? entry->entryName.getValue() : juce::translate ("Ringlo QuickDial"));
        pad->padSIPPhoneBookEntry.setValue (entryIndex);

        // The clicked item is marked once the console reports the pad's new entry.
        for (auto& other : quickdialItems)
            if (other != item && other->selected.get())
                other->selected.set (false);

        return;
    }
}

void PadsSipPage::paint (juce::Graphics& g)
{
    const auto text = getColour (64);
    g.setColour (text);
    g.setFont (getFontWithPointHeight (18.0f, true));
    g.drawText (juce::translate ("Ringlo Quick Dial"), titleBounds, juce::Justification::centred, true);

    g.setFont (getFontWithPointHeight (13.0f, false));
    g.drawText (juce::translate ("Mode"), modeCaptionBounds, juce::Justification::centredBottom, false);

    const auto captionFont = getFontWithPointHeight (16.0f, false);
    g.setFont (captionFont);
    g.drawText (juce::translate ("Select a Quickdial to assign to this pad"), selectCaptionBounds, juce::Justification::centredBottom, false);
    g.drawText (juce::translate ("Choose a call slot for this connection"), callSlotCaptionBounds, juce::Justification::centredBottom, false);

    g.fillRoundedRectangle (modeBounds.toFloat(), 6.0f);
    g.setColour (getColour (65));
    g.drawText ("Latching", modeBounds, juce::Justification::centred, false);
}

void PadsSipPage::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();

    area.removeFromTop (10);
    titleBounds = area.removeFromTop (75);
    modeCaptionBounds = area.removeFromTop (25);
    area.removeFromTop (5);
    modeBounds = area.removeFromTop (50).reduced ((int) (w * 0.1), 0);
    selectCaptionBounds = area.removeFromTop (50);
    itemsBounds = area.removeFromTop (200);
    callSlotCaptionBounds = area.removeFromTop (50);
    callSlotButton->setBounds (area.removeFromTop (50).reduced ((int) (w * 0.25), 0));

    auto items = itemsBounds.reduced ((int) (w * 0.025), 0);
    auto rows = std::array { items.removeFromTop (items.getHeight() / 2), items };
    const auto cellWidth = itemsBounds.reduced ((int) (w * 0.025), 0).getWidth() / 4;
    const auto perRow = (int) quickdialItems.size() / 2;

    for (int i = 0; i < (int) quickdialItems.size(); ++i)
    {
        auto& row = rows[i < perRow ? 0 : 1];
        const auto cell = row.removeFromLeft (cellWidth);
        const auto itemWidth = (int) (cell.getWidth() * 0.9), itemHeight = (int) (cell.getHeight() * 0.9);
        quickdialItems[(size_t) i]->setBounds (cell.withSizeKeepingCentre (itemWidth, itemHeight));
    }
}
