#include "recordings/ui/RecordingListPanel.h"

#include "audio/recordings/CorvaneContents.h"
#include "recordings/ui/RecordingSelectionPanel.h"
#include "recordings/ui/Recordings.h"
#include "ui/toolkit/theme/ColourTheme.h"

RecordingListPanel::RecordingListPanel (CorvaneContents& contents, FilePlayer& player, sigslot::signal_st<>& clearSelection,
                                        Property<DeviceUID>& identity)
    : library (contents),
      deviceIdentity (identity)
{
    setOpaque (true);
    recordings = std::make_unique<Recordings> (library, player, colourFilter, expandAllShows);
    selectionPanel = std::make_unique<RecordingSelectionPanel> (library, *recordings, colourFilter, expandAllShows, clearSelection);
    addAndMakeVisible (*recordings);
    addAndMakeVisible (*selectionPanel);

    connections.emplace_back (library.recordingsChanged.connect ([this] (int) { onRecordingsChanged(); }));
    connections.emplace_back (path.changed.connect ([this] (const juce::String& p) { onPathChanged (p); }));
}

RecordingListPanel::~RecordingListPanel()
{
    connections.clear();
    selectionPanel.reset();
    recordings.reset();
}

juce::String RecordingListPanel::keySuffixFor (DeviceUID device)
{
    return juce::String (device.id) + juce::String::formatted ("type%d", device.kind);
}

void RecordingListPanel::onRecordingsChanged()
{
    selectionPanel->setVisible (library.getNumRecordings() > 1);
    resized();
}

void RecordingListPanel::onPathChanged (const juce::String& newPath)
{
    recordings->clear();
    library.keySuffix.set (keySuffixFor (deviceIdentity.get()));
    library.selectedIndex.forceSet (-1);
    library.contentsPath.forceSet (newPath);
}

void RecordingListPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));
}

void RecordingListPanel::paintOverChildren (juce::Graphics& g)
{
    g.setColour (getColour (4));
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}

void RecordingListPanel::resized()
{
    auto area = getLocalBounds();

    if (selectionPanel->isVisible())
        selectionPanel->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), selectionBarHeight)));

    recordings->setBounds (area);
}
