#include "recordings/ui/RecordingSelectionPanel.h"

#include "recordings/ui/ColourFilter.h"
#include "recordings/ui/Recordings.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"

RecordingSelectionPanel::RecordingSelectionPanel (CorvaneContents& contents, Recordings& list, Property<int>& filter,
                                                  sigslot::signal_st<>& expandAll, sigslot::signal_st<>& clearSelection)
    : library (contents),
      recordings (list),
      colourFilter (filter),
      expandAllShows (expandAll)
{
    colourFilterButton = std::make_unique<ColourFilter>();

    sortBox.setComponentID (CorvaneStyles::velmaroStyle);
    sortBox.setColour (juce::ComboBox::textColourId, getColour (1));
    sortBox.setColour (juce::ComboBox::backgroundColourId, getColour (45));
    sortBox.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff747474u));

    int id = 1;

    for (auto* text : { "Latest", "Oldest", "Longest", "Shortest" })
    {
        if (id > 1)
            sortBox.addSeparator();

        sortBox.addItem (text, id++);
    }

    sortBox.addListener (this);
    sortBox.setDescription ("Sort recordings");
    addAndMakeVisible (sortBox);
    addAndMakeVisible (*colourFilterButton);

    for (auto* button : { &newButton, &allButton, &noneButton })
    {
        button->setComponentID (CorvaneStyles::regularFontStyle);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    allButton.setDescription ("Select all recordings");
    noneButton.setDescription ("Select none");
    noneButton.setEnabled (false);

    connections.emplace_back (library.newRecordingsCount.changed.connect ([this] (int n) { onNewRecordingsCountChanged (n); }));
    connections.emplace_back (library.sortType.changed.connect ([this] (CorvaneContents::SortType t) { onSortTypeChanged (t); }));
    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { onSelectedIndexChanged (i); }));
    connections.emplace_back (clearSelection.connect ([this] { selectNone(); }));

    onNewRecordingsCountChanged (library.newRecordingsCount.get());
    sortBox.setSelectedId ((int) library.sortType.get() + 1, juce::dontSendNotification);
    bindProperties (colourFilter, colourFilterButton->filterColour);
    newButton.setColour (juce::TextButton::buttonColourId, getColour (44));
}

RecordingSelectionPanel::~RecordingSelectionPanel()
{
    connections.clear();
    unbindProperties (colourFilter, colourFilterButton->filterColour);
    colourFilterButton.reset();
}

void RecordingSelectionPanel::onNewRecordingsCountChanged (int count)
{
    newButton.setButtonText (count != 0 ? juce::String::formatted ("New (%d)", count) : juce::String ("New"));
    newButton.setEnabled (count != 0);
    newButton.setDescription ("Select " + juce::String (count) + " new recordings.");
}

void RecordingSelectionPanel::onSortTypeChanged (CorvaneContents::SortType type)
{
    sortBox.setSelectedId ((int) type + 1, juce::dontSendNotification);
}

void RecordingSelectionPanel::onSelectedIndexChanged (int index)
{
    noneButton.setEnabled (index != -1);
}

void RecordingSelectionPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &sortBox && sortBox.getSelectedId() > 0)
        library.sortType.set ((CorvaneContents::SortType) (sortBox.getSelectedId() - 1));
}

void RecordingSelectionPanel::showEverything()
{
    if (colourFilter.get() != -1)
        colourFilter.set (-1);

    expandAllShows();
}

void RecordingSelectionPanel::buttonClicked (juce::Button* button)
{
    if (button == &allButton)
    {
        showEverything();
        recordings.tickAll();
    }
    else if (button == &newButton)
    {
        showEverything();
        recordings.tickNew();
    }
    else if (button == &noneButton)
    {
        selectNone();
    }
}

void RecordingSelectionPanel::selectNone()
{
    library.selectedIndex.set (-1);
    recordings.untickAll();
}

void RecordingSelectionPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (30));
}

void RecordingSelectionPanel::lookAndFeelChanged()
{
    newButton.setColour (juce::TextButton::buttonColourId, getColour (44));
}

void RecordingSelectionPanel::resized()
{
    // Fixed places, each cut to what is left of the bar.
    const auto place = [this] (juce::Component& c, int x, int y, int w, int h) {
        c.setBounds (x, y, juce::jlimit (0, w, getWidth() - x), juce::jlimit (0, h, getHeight() - y));
    };

    place (newButton, 11, 11, 88, 30);
    place (allButton, 102, 11, 88, 30);
    place (noneButton, 193, 11, 88, 30);
    place (sortBox, 11, 51, 181, 30);
    place (*colourFilterButton, 350, 51, 84, 30);
}
