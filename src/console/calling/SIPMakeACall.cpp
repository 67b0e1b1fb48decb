#include "console/calling/SIPMakeACall.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <limits>

//==============================================================================
SIPPhoneBookItem::SIPPhoneBookItem (std::shared_ptr<VlSyncTypes::SIPPhoneBookEntry> e)
    : juce::Button ({}),
      entry (std::move (e))
{
    setOpaque (false);

    if (entry != nullptr)
    {
        entry->entryName.addListener (this);
        entry->phoneBookCallAddress.addListener (this);
    }

    updateEntryText();
}

SIPPhoneBookItem::~SIPPhoneBookItem()
{
    if (entry != nullptr)
    {
        entry->phoneBookCallAddress.removeListener (this);
        entry->entryName.removeListener (this);
    }
}

void SIPPhoneBookItem::syncPropertyChanged (SyncPropertyBase<juce::String>*)
{
    updateEntryText();
}

juce::AttributedString SIPPhoneBookItem::composeText (float width) const
{
    juce::AttributedString composed;
    composed.setJustification (juce::Justification::centred);
    composed.setWordWrap (juce::AttributedString::byWord);

    auto appendFitted = [&] (const juce::String& line, bool bold) {
        auto font = getFontWithPointHeight (16.0f, bold);
        const auto lineWidth = font.getStringWidthFloat (line);

        if (lineWidth > width && width > 0.0f)
            font = font.withHeight (font.getHeight() * width / lineWidth);

        composed.append (line, font, textColour);
    };

    if (entry != nullptr)
    {
        // Name and address are the console's texts: drawn, never read.
        appendFitted (entry->entryName.getValue(), true);
        composed.append ("\n");
        appendFitted (entry->phoneBookCallAddress.getValue(), false);
    }
    else
    {
        appendFitted (juce::translate ("Empty"), false);
    }

    return composed;
}

void SIPPhoneBookItem::updateEntryText()
{
    textColour = entry != nullptr ? getColour (64) : darkenedColour (getColour (64));
    text = composeText (std::numeric_limits<float>::max());

    const auto description = text.getText().replaceCharacter ('\n', ' ');
    setTitle (description);
    setDescription (description);
    repaint();
}

void SIPPhoneBookItem::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto top = getColour (138);
    const auto bottom = getColour (137);
    g.setGradientFill (juce::ColourGradient (down ? darkenedColour (top) : top, 0.0f, 0.0f, down ? darkenedColour (bottom) : bottom,
                                             0.0f, bounds.getHeight(), false));
    g.fillRoundedRectangle (bounds, 8.0f);

    // The texts keep clear of the rounded edges: a long name or address is drawn smaller.
    const auto textArea = bounds.reduced (textInset, textInset / 2.0f);
    auto shown = composeText (textArea.getWidth());
    shown.setColour (down ? darkenedColour (textColour) : textColour);

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (getLocalBounds());
    shown.draw (g, textArea);
}

//==============================================================================
SIPMakeACall::SIPMakeACall (SyncTree* tree, SIPUtils::SIPConfigNavigation& navigation)
    : navigationStack (navigation),
      codeButton ("Velmaro Code"),
      addressButton (juce::translate ("Call SIP Address")),
      phoneBook (tree)
{
    setOpaque (false);
    codeButton.onClick = [this] { SIPUtils::pushSipConfigPage (navigationStack, SIPUtils::SIPConfigNav::EnterCode); };
    addressButton.onClick = [this] { SIPUtils::pushSipConfigPage (navigationStack, SIPUtils::SIPConfigNav::CallAddress); };
    addAndMakeVisible (codeButton);
    addAndMakeVisible (addressButton);
    phoneBook.addListener (this);
    rebuildQuickDials();
}

SIPMakeACall::~SIPMakeACall()
{
    phoneBook.removeListener (this);

    for (auto& item : items)
        if (item != nullptr)
            removeChildComponent (item.get());
}

void SIPMakeACall::syncArrayChanged (SyncArray::Indexed<VlSyncTypes::SIPPhoneBookEntry>*)
{
    rebuildQuickDials();
}

void SIPMakeACall::rebuildQuickDials()
{
    for (auto& item : items)
    {
        if (item != nullptr)
            removeChildComponent (item.get());

        item.reset();
    }

    for (int i = 0; i < numQuickDials; ++i)
    {
        auto& item = items[(size_t) i];
        item = std::make_unique<SIPPhoneBookItem> (phoneBook.get (i));
        item->onClick = [this, i] { quickDialPressed (i); };
        addAndMakeVisible (*item);
    }

    resized();
}

void SIPMakeACall::paint (juce::Graphics& g)
{
    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (16.0f, false));
    g.drawText (juce::translate ("Quick Dials"), titleArea, juce::Justification::centred, true);
}

void SIPMakeACall::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    constexpr int top = 20, rowHeight = 125;
    const auto c = (int) (w * 0.5);
    const auto addressWidth = juce::jmax (0, juce::jmin (c - 10, 250));
    addressButton.setBounds (c - 10 - addressWidth, top, addressWidth, rowHeight);
    codeButton.setBounds (c + 10, top, juce::jmax (0, juce::jmin (w - c - 10, 250)), rowHeight);

    titleArea = { 0, top + rowHeight + 10, w, 25 };

    const auto gridTop = titleArea.getBottom();
    const auto gridWidth = juce::jmax (0, w - 20);
    const auto columnWidth = gridWidth / 4;
    const auto remaining = juce::jmax (0, h - 180);
    const std::array<int, 2> rowHeights { (int) (remaining * 0.5), remaining - (int) (remaining * 0.5) };

    for (int i = 0; i < numQuickDials; ++i)
    {
        const auto row = i / 4;
        const auto column = i % 4;
        const auto cellX = column * columnWidth;
        const auto cellWidth = juce::jmin (columnWidth, gridWidth - cellX);
        const auto cellHeight = rowHeights[(size_t) row];
        const auto cellY = gridTop + (row == 0 ? 0 : rowHeights[0]);
        const auto itemWidth = (int) (cellWidth * 0.9);
        const auto itemHeight = (int) (cellHeight * 0.9);
        items[(size_t) i]->setBounds (10 + cellX + (cellWidth - itemWidth) / 2, cellY + (cellHeight - itemHeight) / 2, itemWidth, itemHeight);
    }
}
