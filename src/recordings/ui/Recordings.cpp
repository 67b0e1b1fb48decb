#include "recordings/ui/Recordings.h"

#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/RecordingColours.h"
#include "ui/toolkit/dialogs/MessageBoxes.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>

namespace
{
    /** Normal and over in the colour, pressed a little darker; no disabled image. */
    void setHeaderExpandImages (juce::DrawableButton& button, bool expanded)
    {
        const auto icon = loadIcon (expanded ? "recordings/triangle-down.svg" : "recordings/triangle-right.svg");
        const auto normal = RecordingColours::recolouredCopy (*icon, getColour (50));
        const auto down = RecordingColours::recolouredCopy (*icon, RecordingColours::darkenBy (getColour (50), 1.1f));
        button.setImages (normal.get(), normal.get(), down.get());
    }
}

//==============================================================================
Recordings::ShowItem::ShowItem (const juce::String& name, int iconNumber)
    : showName (name),
      picture (createShowIconDrawable (iconNumber))
{
    expandButton.setEdgeIndent (10);
    expandButton.onClick = [this] { expanded.set (! expanded.get()); };
    expandButton.setTitle (showName);
    addAndMakeVisible (expandButton);
    expandedConnection = expanded.changed.connect ([this] (bool) { updateIcon(); });
    updateIcon();
}

Recordings::ShowItem::~ShowItem() = default;

void Recordings::ShowItem::updateIcon()
{
    setHeaderExpandImages (expandButton, expanded.get());
}

void Recordings::ShowItem::paint (juce::Graphics& g)
{
    if (picture != nullptr)
        picture->drawWithin (g, juce::Rectangle<float> (35.0f, (float) (getHeight() - 40) / 2.0f, 40.0f, 40.0f),
                             juce::RectanglePlacement::centred, 1.0f);

    g.setFont (getFontWithPointHeight (16.0f, false));
    g.setColour (getColour (41));
    g.drawText (showName, juce::Rectangle<int> (85, 0, juce::jmax (0, getWidth() - 85), getHeight()),
                juce::Justification::centredLeft, true);
}

void Recordings::ShowItem::resized()
{
    expandButton.setBounds (0, (getHeight() - 30) / 2, 30, 30);
}

//==============================================================================
Recordings::Recordings (CorvaneContents& contents, FilePlayer& filePlayer, Property<int>& filter, sigslot::signal_st<>& expandAll)
    : library (contents),
      player (filePlayer),
      colourFilter (filter)
{
    setOpaque (true);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
    applyScrollBarColours();

    connections.emplace_back (library.recordingsChanged.connect ([this] (int) { rebuild(); }));
    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { onSelectedIndexChanged (i); }));
    connections.emplace_back (library.selectedColour.changed.connect ([this] (int c) { onSelectedColourChanged (c); }));
    connections.emplace_back (library.selectedName.changed.connect ([this] (const juce::String& s) { onSelectedNameChanged (s); }));
    connections.emplace_back (colourFilter.changed.connect ([this] (int) { updateVisibility(); }));
    connections.emplace_back (expandAll.connect ([this] { expandAllShows(); }));
    // After the player's own slot: by then it has tried to open the files.
    connections.emplace_back (player.files.changed.connect ([this] (const juce::StringArray& f) { onPlayerFilesChanged (f); }));
}

Recordings::~Recordings()
{
    cancelPendingUpdate();
    connections.clear();
    showConnections.clear();

    for (auto& item : items)
    {
        item->removeComponentListener (this);
        item->removeMouseListener (this);
    }

    content.removeAllChildren();
    items.clear();
    shows.clear();
}

void Recordings::applyScrollBarColours()
{
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, getColour (5));
    bar.setColour (juce::ScrollBar::backgroundColourId, RecordingColours::darkenBy (getColour (28), 1.4f));
}

void Recordings::lookAndFeelChanged()
{
    applyScrollBarColours();
}

int Recordings::indexOf (const RecordingItem* item) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item)
            return (int) i;

    return -1;
}

void Recordings::rebuild()
{
    rebuilding = true;
    cancelPendingUpdate();

    std::vector<std::pair<juce::String, bool>> remembered;

    for (auto& show : shows)
        remembered.emplace_back (show->getShowName(), show->expanded.get());

    for (auto& item : items)
    {
        item->removeComponentListener (this);
        item->removeMouseListener (this);
    }

    const auto scroll = viewport.getViewPosition();
    content.removeAllChildren();
    showConnections.clear();
    items.clear();
    shows.clear();
    tickedCount.set (0);

    const auto& entries = library.getRecordings();
    const auto selected = library.selectedIndex.get();
    juce::String previousShow;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];

        if (entry.showName != previousShow)
        {
            auto header = std::make_unique<ShowItem> (entry.showName, entry.showIcon);
            content.addAndMakeVisible (*header);
            showConnections.emplace_back (header->expanded.changed.connect ([this] (bool) { updateVisibility(); }));
            shows.push_back (std::move (header));
            previousShow = entry.showName;
        }

        auto item = std::make_unique<RecordingItem> (*this, entry, library, player);
        item->name.set (library.getName (entry));
        item->isCurrent.set ((int) i == selected);
        item->addMouseListener (this, true);
        item->addComponentListener (this);
        content.addAndMakeVisible (*item);
        items.push_back (std::move (item));
    }

    for (auto& show : shows)
        for (auto& [name, wasExpanded] : remembered)
            if (show->getShowName() == name)
            {
                // Restored quietly: the list lays out once below.
                show->expanded.value = wasExpanded;
                show->updateIcon();
                break;
            }

    rebuilding = false;
    updateVisibility();
    viewport.setViewPosition (scroll);
}

void Recordings::clear()
{
    cancelPendingUpdate();

    for (auto& item : items)
    {
        item->removeComponentListener (this);
        item->removeMouseListener (this);
        content.removeChildComponent (item.get());
    }

    items.clear();
    resized();
}

void Recordings::updateVisibility()
{
    const auto filter = colourFilter.get();

    for (size_t i = 0; i < items.size(); ++i)
    {
        auto& item = *items[i];
        auto visible = filter == -1 || filter == item.colourIndex;

        for (auto& show : shows)
            if (show->getShowName() == item.getShowName())
            {
                visible = visible && show->expanded.get();
                break;
            }

        item.setVisible (visible);

        if (! visible && library.selectedIndex.get() == (int) i)
            library.selectedIndex.set (-1);
    }

    if (! rebuilding)
    {
        resized();
        repaint();
    }
}

void Recordings::resized()
{
    cancelPendingUpdate();
    viewport.setBounds (getLocalBounds());

    const juce::ScopedValueSetter<bool> placing (layingOut, true);
    const auto width = getWidth() - viewport.getScrollBarThickness();
    int y = 0;
    juce::String previousShow;

    for (auto& item : items)
    {
        if (item->getShowName() != previousShow)
        {
            for (auto& show : shows)
                if (show->getShowName() == item->getShowName())
                    show->setBounds (0, y, width, headerHeight);

            y += headerHeight;
            previousShow = item->getShowName();
        }

        if (! item->isVisible())
            continue;

        const auto h = item->getLayoutHeight();
        item->setBounds (0, y, width, h);
        y += h;
    }

    const auto scroll = viewport.getViewPosition();
    content.setBounds (0, 0, width, juce::jmax (y, getHeight()));
    viewport.setViewPosition (scroll);
}

void Recordings::flushLayout()
{
    if (isUpdatePending())
        handleUpdateNowIfNeeded();
}

void Recordings::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // A row's own animation resizes it; the list only moves rows. One re-layout serves
    // every row that changed during this pass of the message loop.
    if (wasResized && ! rebuilding && ! layingOut)
        triggerAsyncUpdate();
}

void Recordings::handleAsyncUpdate()
{
    resized();
    repaint();
}

void Recordings::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));

    const auto offset = viewport.getViewPosition();
    const auto width = getWidth();

    g.setColour (getColour (4));

    for (auto& show : shows)
    {
        const auto y = show->getBottom() - offset.y - 1;

        if (y >= -1 && y <= getHeight())
            g.fillRect (0, y, width, 1);
    }

    for (auto& item : items)
    {
        if (! item->isVisible())
            continue;

        const auto bounds = item->getBounds().translated (0, -offset.y).withX (0).withWidth (width);

        if (bounds.getBottom() < 0 || bounds.getY() > getHeight())
            continue;

        if (item->isCurrent.get() || item->ticked.get())
        {
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2a65d9u), (float) bounds.getY(),
                                                               juce::Colour (0xff0181f7u), (float) bounds.getBottom()));
            g.fillRect (bounds);
        }

        g.setColour (getColour (4));
        g.fillRect (bounds.getX(), bounds.getBottom() - 1, bounds.getWidth(), 1);
    }
}

void Recordings::mouseDown (const juce::MouseEvent& e)
{
    if (library.selectedIndex.get() == -2)
        return;

    const auto position = e.getEventRelativeTo (&content).getPosition();
    int hit = -1;

    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->isVisible() && items[i]->getBounds().contains (position))
        {
            hit = (int) i;
            break;
        }

    if (hit >= 0)
    {
        auto& row = *items[(size_t) hit];

        if (player.files.get() != row.getFiles())
        {
            player.files.set (row.getFiles());

            // A click on the row itself starts from the beginning with everything selected;
            // a click on a chapter leaves position and range to the chapter.
            if (position.y - row.getY() < juce::jmin (row.getHeight(), collapsedRowHeight))
            {
                player.setPosition (0);

                if (library.selectionStart.get() != 0)
                    library.selectionStart.set (0);

                if (const auto length = player.getLengthInSamples(); library.selectionEnd.get() != length)
                    library.selectionEnd.set (length);
            }
        }
    }

    library.selectedIndex.set (hit);
}

void Recordings::onSelectedIndexChanged (int index)
{
    if ((index == -1 || index == -2) && ! player.files.get().isEmpty())
        player.files.set ({});

    for (size_t i = 0; i < items.size(); ++i)
        items[i]->isCurrent.set ((int) i == index);

    repaint();
}

void Recordings::onSelectedColourChanged (int colour)
{
    const auto index = library.selectedIndex.get();
    std::vector<int> rows;

    if (index >= 0 && (size_t) index < items.size())
        rows.push_back (index);
    else if (index == -2)
        rows = library.multiSelection;

    if (rows.empty())
        return;

    for (auto i : rows)
    {
        if (i < 0 || (size_t) i >= items.size())
            continue;

        // The library's own colour: a selection only showing its colour recolours nothing.
        items[(size_t) i]->colourIndex = library.getColour (*library.getRecording (i));
        items[(size_t) i]->repaint();
    }

    // The recoloured recordings stay in sight.
    if (const auto filter = colourFilter.get(); filter != -1 && filter != colour)
        colourFilter.set (colour);
}

void Recordings::onSelectedNameChanged (const juce::String& newName)
{
    const auto index = library.selectedIndex.get();

    if (index >= 0 && (size_t) index < items.size())
        items[(size_t) index]->name.set (newName);
}

void Recordings::tickAll()
{
    for (auto& item : items)
        item->ticked.set (true);
}

void Recordings::untickAll()
{
    for (auto& item : items)
        item->ticked.set (false);
}

void Recordings::tickNew()
{
    // A recording that cannot be read cannot be exported either: ticking it would fail them all.
    for (auto& item : items)
        if (item->isReadable() && ! library.isExported (item->getKey()))
            item->ticked.set (true);
}

void Recordings::onPlayerFilesChanged (const juce::StringArray& files)
{
    const auto problem = player.getStream().getOpenProblem();

    if (files.isEmpty() || problem.isEmpty())
        return;

    // Only a recording of this list: the pads play through the same player.
    const auto row = std::find_if (items.begin(), items.end(), [&] (const auto& item) { return item->getFiles() == files; });

    if (row == items.end())
        return;

    MessageBoxRequest request;
    request.icon = juce::MessageBoxIconType::WarningIcon;
    request.title = juce::translate ("This recording cannot be played");
    request.message = (*row)->getNameLabel().getText() + "\n\n" + problem + (problem.endsWithChar ('.') ? "" : ".");
    request.buttons = { juce::translate ("OK") };

    // Not from inside the click that opened it: the box waits for its answer.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Recordings> (this), request] {
        if (safe != nullptr)
            showMessageBox (request);
    });
}

void Recordings::expandAllShows()
{
    for (auto& show : shows)
        show->expanded.set (true);
}
