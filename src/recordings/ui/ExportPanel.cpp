#include "recordings/ui/ExportPanel.h"

#include "audio/export/AudioExporter.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/recordings/RecordingScans.h"
#include "audio/streams/FilePlayer.h"
#include "recordings/ui/RecordingColours.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    enum FormatId
    {
        wavFormat = 1,
        mp3Format = 2
    };

    enum GainAssistId
    {
        gainOff = 1,
        gainAuto = 2,
        gainDynamic = 3,
        gainFixed = 4
    };

    juce::File documentsFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    bool isExportRunning (const AudioExporter& exporter)
    {
        const auto state = exporter.getState();
        return state >= AudioExporter::Preparing && state <= AudioExporter::WritingMarkers;
    }
}

ExportPanel::ExportPanel (AudioExporter& audioExporter, FilePlayer& filePlayer, CorvaneContents& contents,
                          sigslot::signal_st<>& deleteRequestedSignal, sigslot::signal_st<>& deleteConfirmed)
    : exporter (audioExporter),
      player (filePlayer),
      library (contents),
      deleteRequested (deleteRequestedSignal),
      lastExportFolder (documentsFolder())
{
    nameLabel.setFont (getFontWithPointHeight (18.0f, false));
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.addListener (this);
    addAndMakeVisible (nameLabel);

    const auto pencil = loadIcon ("recordings/pencil.svg");
    editButton.setImages (pencil.get());
    editButton.onClick = [this] { nameLabel.showEditor(); };
    addChildComponent (editButton);

    addAndMakeVisible (colourLabel);
    colourSelectorLook.setSelectedIndex (-1);
    colourSelector.setLookAndFeel (&colourSelectorLook);
    colourSelector.setRange (0.0, RecordingColours::numTags - 1, 1.0);
    colourSelector.addListener (this);
    colourSelector.setDescription (juce::translate ("Color selector."));
    addAndMakeVisible (colourSelector);

    platformBox.addItem (juce::translate ("32-bit Float"), float32Platform);
    platformBox.addItem (juce::translate ("CUSTOM"), customPlatform);
    int presetId = firstPresetPlatform;

    for (const auto& preset : exportPresets())
        platformBox.addItem (preset.name, presetId++);

    addAndMakeVisible (platformBox);

    formatBox.addItem (juce::translate ("WAV"), wavFormat);
    formatBox.addItem (juce::translate ("MP3"), mp3Format);
    formatBox.setSelectedId (wavFormat, juce::dontSendNotification);
    addAndMakeVisible (formatLabel);
    addAndMakeVisible (formatBox);

    sampleRateBox.addItem ("48 kHz", 48000);
    sampleRateBox.addItem ("44.1 kHz", 44100);
    sampleRateBox.setSelectedId (48000, juce::dontSendNotification);
    addAndMakeVisible (sampleRateLabel);
    addAndMakeVisible (sampleRateBox);

    for (auto rate : { 128, 192, 256, 320 })
        bitRateBox.addItem (juce::String (rate) + " kbps", rate);

    bitRateBox.setSelectedId (256, juce::dontSendNotification);
    bitDepthBox.addItem ("24 bit PCM", 24);
    bitDepthBox.addItem ("32 bit float", 32);
    bitDepthBox.setSelectedId (24, juce::dontSendNotification);
    addAndMakeVisible (bitLabel);
    addAndMakeVisible (bitRateBox);
    addAndMakeVisible (bitDepthBox);

    loudnessBox.addItem (juce::translate ("OFF"), 1);

    for (int lufs = -12; lufs >= -25; --lufs)
        loudnessBox.addItem (juce::String::formatted ("%d LuFs", lufs), -10 - lufs);

    loudnessBox.setSelectedId (1, juce::dontSendNotification);
    addAndMakeVisible (loudnessLabel);
    addAndMakeVisible (loudnessBox);

    int gainId = gainOff;

    for (auto* text : { "Off", "Auto", "Dynamic", "Fixed" })
        gainAssistBox.addItem (text, gainId++);

    gainAssistBox.setSelectedId (gainOff, juce::dontSendNotification);
    addAndMakeVisible (gainAssistLabel);
    addAndMakeVisible (gainAssistBox);

    fixedGainBox.addItem (juce::translate ("OFF"), 1);

    for (int id = 2; id <= 11; ++id)
        fixedGainBox.addItem (juce::String (3 * (id - 1)) + " dB", id);

    fixedGainBox.setSelectedId (1, juce::dontSendNotification);
    addAndMakeVisible (fixedGainLabel);
    addAndMakeVisible (fixedGainBox);

    exportButton.setButtonText (juce::translate ("Export"));
    exportButton.setComponentID (CorvaneStyles::diagnosticsStyle);
    exportButton.setColour (juce::TextButton::textColourOffId, getColour (1));
    exportButton.setColour (juce::TextButton::textColourOnId, getColour (1));
    addAndMakeVisible (exportButton);

    deleteButton.setButtonText (juce::translate ("Delete"));
    deleteButton.setColour (juce::TextButton::buttonColourId, getColour (116));
    deleteButton.setColour (juce::TextButton::buttonOnColourId, getColour (116));
    deleteButton.setColour (juce::TextButton::textColourOffId, getColour (1));
    deleteButton.setColour (juce::TextButton::textColourOnId, getColour (1));
    addAndMakeVisible (deleteButton);

    for (auto* label : { &colourLabel, &formatLabel, &sampleRateLabel, &bitLabel, &loudnessLabel, &gainAssistLabel, &fixedGainLabel })
    {
        label->setFont (getFontWithPointHeight (16.0f, false));
        label->setColour (juce::Label::textColourId, getColour (41));
        label->setJustificationType (juce::Justification::centredRight);
        label->setAccessible (false);
    }

    for (auto* box : { &platformBox, &formatBox, &sampleRateBox, &bitRateBox, &bitDepthBox, &loudnessBox, &gainAssistBox, &fixedGainBox })
    {
        box->setComponentID (CorvaneStyles::velmaroStyle);
        box->setJustificationType (juce::Justification::centred);

        if (box != &platformBox)
            box->setColour (juce::ComboBox::outlineColourId, getColour (2));
    }

    platformBox.setDescription (juce::translate ("Select Platform"));
    formatBox.setDescription (juce::translate ("Select file format"));
    sampleRateBox.setDescription (juce::translate ("Select sample rate"));
    bitRateBox.setDescription (juce::translate ("Set bit rate"));
    bitDepthBox.setDescription (juce::translate ("Set bit depth"));
    loudnessBox.setDescription (juce::translate ("Select loudness"));
    gainAssistBox.setDescription (juce::translate ("Set Selvano mode for Export"));
    fixedGainBox.setDescription (juce::translate ("Set Fixed Gain for Export"));

    for (auto* box : { &platformBox, &formatBox, &sampleRateBox, &gainAssistBox })
        box->addListener (this);

    exportButton.addListener (this);
    deleteButton.addListener (this);

    chooseFolder = [this] (const juce::File& start, std::function<void (const juce::File&)> done) {
        fileChooser = FileChoosers::open ({ juce::translate ("EXPORT_DIRECTORY_CHOOSER"), start, "*", true }, std::move (done));
    };

    auto update = [this] { updateExportButton(); };
    connections.emplace_back (library.contentsPath.changed.connect ([this] (const juce::String& p) { contentsPathChanged (p); }));
    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int i) { selectionChanged (i); }));
    connections.emplace_back (library.selectedColour.changed.connect ([this] (int c) { recordingColourChanged (c); }));
    connections.emplace_back (library.selectedName.changed.connect ([this] (const juce::String& s) { recordingNameChanged (s); }));
    connections.emplace_back (library.selectionStart.changed.connect ([update] (juce::uint64) { update(); }));
    connections.emplace_back (library.selectionEnd.changed.connect ([update] (juce::uint64) { update(); }));
    connections.emplace_back (player.files.changed.connect ([update] (const juce::StringArray&) { update(); }));
    connections.emplace_back (exporter.exportFinished.connect ([this] (AudioExporter::State s) { exportFinished ((int) s); }));

    selectionChanged (library.selectedIndex.get());
    contentsPathChanged (library.contentsPath.get());
    updateExportButton();
    connections.emplace_back (deleteConfirmed.connect ([this] { deleteSelectedRecordings(); }));
    lookAndFeelChanged();

    // The first run of the rules follows construction, as a choice of the user would.
    platformBox.setSelectedId (float32Platform, juce::sendNotificationAsync);
}

ExportPanel::~ExportPanel()
{
    connections.clear();
    colourSelector.setLookAndFeel (nullptr);
}

void ExportPanel::lookAndFeelChanged()
{
    for (auto* box : { &platformBox, &formatBox, &sampleRateBox, &bitRateBox, &bitDepthBox, &loudnessBox, &gainAssistBox, &fixedGainBox })
    {
        box->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff424242u));
        box->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff747474u));
    }
}

void ExportPanel::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));
}

//==============================================================================
void ExportPanel::selectionChanged (int index)
{
    deleteButton.setEnabled (index != -1);
    recordingColourChanged (library.selectedColour.get());
    recordingNameChanged (library.selectedName.get());
    updateExportButton();
}

void ExportPanel::recordingColourChanged (int colour)
{
    const auto none = library.selectedIndex.get() == -1;
    colourSelector.setEnabled (! none);
    colourSelector.setAlpha (none ? 0.5f : 1.0f);
    colourSelector.setValue (none ? 0 : colour, juce::dontSendNotification);
}

void ExportPanel::recordingNameChanged (const juce::String& name)
{
    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setDescription (juce::translate ("Recording name: ") + name);

    const auto index = library.selectedIndex.get();
    const auto single = (index != -1 && index != -2) || (index == -2 && library.multiSelection.size() <= 1);
    editButton.setVisible (single);
    editButton.setDescription (juce::translate ("Edit recording name: ") + name);
    nameLabel.setEditable (single, false, false);
}

void ExportPanel::contentsPathChanged (const juce::String& path)
{
    deleteButton.setVisible (RecordingScans::isConsoleFolder (path));
}

void ExportPanel::sliderValueChanged (juce::Slider* slider)
{
    if (slider != &colourSelector)
        return;

    if (const auto value = (int) colourSelector.getValue(); value != library.selectedColour.get())
        library.selectedColour.set (value);
}

void ExportPanel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputFilter (&nameFilter, false);
    editor.setJustification (juce::Justification::centred);
}

void ExportPanel::editorHidden (juce::Label*, juce::TextEditor&)
{
    library.selectedName.set (nameLabel.getText());
}

//==============================================================================
void ExportPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &platformBox || box == &formatBox || box == &sampleRateBox || box == &gainAssistBox)
        applyPresetRules();
}

void ExportPanel::applyPresetRules()
{
    const auto platform = platformBox.getSelectedId();
    const auto custom = platform == customPlatform;

    if (platform == float32Platform)
    {
        formatBox.setSelectedId (wavFormat, juce::sendNotificationAsync);
        sampleRateBox.setSelectedId (48000, juce::dontSendNotification);
        bitDepthBox.setSelectedId (32, juce::dontSendNotification);
        loudnessBox.setSelectedId (1, juce::dontSendNotification);
    }
    else if (platform >= firstPresetPlatform && (size_t) (platform - firstPresetPlatform) < exportPresets().size())
    {
        const auto& s = exportPresets()[(size_t) (platform - firstPresetPlatform)].settings;
        formatBox.setSelectedId (s.extension == ".wav" ? wavFormat : mp3Format, juce::dontSendNotification);
        sampleRateBox.setSelectedId ((int) s.sampleRate, juce::dontSendNotification);

        if (s.bitRate != 0)
            bitRateBox.setSelectedId (s.bitRate, juce::dontSendNotification);

        if (s.bitDepth != 0)
            bitDepthBox.setSelectedId (s.bitDepth, juce::dontSendNotification);

        loudnessBox.setSelectedId (-10 - s.loudnessTarget, juce::sendNotificationAsync);
    }

    const auto format = formatBox.getSelectedId();
    const auto gain = gainAssistBox.getSelectedId();

    formatBox.setEnabled (custom);
    sampleRateBox.setEnabled (custom);
    bitRateBox.setVisible (format == mp3Format);
    bitRateBox.setEnabled (custom && format == mp3Format);
    bitDepthBox.setVisible (format == wavFormat);
    bitDepthBox.setEnabled (custom && format == wavFormat);
    loudnessBox.setEnabled (custom);
    bitLabel.setText (format == wavFormat ? juce::translate ("Bit Depth") : juce::translate ("Bit Rate"), juce::dontSendNotification);

    gainAssistBox.setEnabled (custom);

    if (gain != gainFixed)
        fixedGainBox.setSelectedId (1, juce::sendNotificationAsync);

    fixedGainBox.setEnabled (custom && gain == gainFixed);

    // Only where the rate is the user's: a preset sets its own rate quietly, and answering it
    // with 48 kHz would make the two rules undo each other for ever.
    if (gain == gainDynamic && custom)
        sampleRateBox.setSelectedId (48000, juce::sendNotificationAsync);

    sampleRateBox.setEnabled (custom && gain != gainDynamic);
    updateExportButton();
}

void ExportPanel::updateExportButton()
{
    const auto index = library.selectedIndex.get();
    const auto start = library.selectionStart.get();
    const auto end = library.selectionEnd.get();
    const auto range = start != end && index != -2 && library.multiSelection.empty();
    const auto whole = start == 0 && end == player.getLengthInSamples();
    const auto partial = range && ! whole;
    const auto float32 = platformBox.getSelectedId() == float32Platform;

    exportButton.setEnabled (index != -1);

    const auto colour = getColour (float32 || partial ? 43 : 44);
    exportButton.setColour (juce::TextButton::buttonColourId, colour);
    exportButton.setColour (juce::TextButton::buttonOnColourId, colour);
    exportButton.setButtonText (partial ? juce::translate ("Export Selection") : float32 ? juce::translate ("Export 32-bit Float")
                                                                                         : juce::translate ("Export"));
}

AudioExporter::ExportSettings ExportPanel::getSettings() const
{
    AudioExporter::ExportSettings s;
    s.extension = formatBox.getSelectedId() == wavFormat ? ".wav" : ".mp3";
    s.sampleRate = (double) sampleRateBox.getSelectedId();
    s.bitRate = bitRateBox.getSelectedId();
    s.bitDepth = bitDepthBox.getSelectedId();
    s.loudnessTarget = loudnessBox.getSelectedId() <= 1 ? 0 : -10 - loudnessBox.getSelectedId();
    s.gainControlMode = gainAssistBox.getSelectedId() > 0 ? gainAssistBox.getSelectedId() : gainOff;
    s.gainControlDb = fixedGainBox.getSelectedId() <= 1 ? 0 : 3 * (fixedGainBox.getSelectedId() - 1);
    return s;
}

std::vector<int> ExportPanel::selectedIndices() const
{
    const auto index = library.selectedIndex.get();

    if (index == -2)
        return library.multiSelection;

    return { index };
}

//==============================================================================
void ExportPanel::buttonClicked (juce::Button* button)
{
    if (button == &exportButton)
    {
        startExport();
    }
    else if (button == &deleteButton)
    {
        // What the user chose now is what a confirmation deletes, whatever a rescan does to
        // the list meanwhile.
        std::vector<RecordingEntry> entries;

        for (auto i : selectedIndices())
            entries.push_back (*library.getRecording (i));

        deletionFolder = library.contentsPath.get();
        foldersToDelete = RecordingExports::foldersOf (entries);
        deleteRequested();
    }
}

void ExportPanel::startExport()
{
    if (library.selectedIndex.get() == -1 || isExportRunning (exporter))
        return;

    const auto start = lastExportFolder.isDirectory() ? lastExportFolder : documentsFolder();
    juce::Component::SafePointer<ExportPanel> self (this);

    chooseFolder (start, [self] (const juce::File& chosen) {
        if (self != nullptr && chosen != juce::File())
            self->exportTo (chosen);
    });
}

void ExportPanel::exportTo (const juce::File& chosenFolder)
{
    if (isExportRunning (exporter))
        return;

    player.stop();
    const auto playerRate = player.sampleRate.get();
    lastExportFolder = chosenFolder.isDirectory() ? chosenFolder : documentsFolder();

    exporter.settings.set (getSettings());

    const auto indices = selectedIndices();
    const auto several = library.selectedIndex.get() == -2;
    std::vector<RecordingExports::Source> sources;
    exportingKeys.clear();

    for (auto i : indices)
    {
        const auto& entry = *library.getRecording (i);
        sources.push_back ({ entry, library.getName (entry) });
        exportingKeys.push_back (entry.key);
    }

    std::optional<RecordingExports::SampleRange> range;

    if (! several)
        range = RecordingExports::SampleRange { library.selectionStart.get(), library.selectionEnd.get(), playerRate };

    exporter.exportFile (RecordingExports::buildItems (sources, lastExportFolder, range));
}

void ExportPanel::exportFinished (int state)
{
    // Only an export that went through counts: after a cancel or a failure the recordings
    // are still to be exported.
    if (state == AudioExporter::Finished)
        for (const auto& key : exportingKeys)
            library.markExported (key);

    exportingKeys.clear();
}

void ExportPanel::deleteSelectedRecordings()
{
    player.stop();

    const auto folders = std::exchange (foldersToDelete, {});
    const auto folder = std::exchange (deletionFolder, {});

    // The page moved to another folder since Delete was pressed: what was chosen is not
    // listed any more, so nothing is deleted.
    if (folder.isNotEmpty() && folder == library.contentsPath.get() && RecordingScans::isConsoleFolder (folder))
    {
        const auto result = RecordingExports::deleteFolders (juce::File (folder), folders);

        if (result.failed > 0)
            deletionFailed (result.failed);
    }

    library.refresh();
    repaint();
}

//==============================================================================
void ExportPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto clip = [this] (juce::Component& c, juce::Rectangle<int> r) { c.setBounds (r.getIntersection (getLocalBounds())); };

    // The name is centred in its row, between the pencil's square and an equal gap.
    const auto rowLeft = juce::jmin (w, 30);
    const auto rowRight = juce::jmax (rowLeft, w - 30);
    const auto buttonX = juce::jmax (rowLeft, rowRight - 23);
    clip (editButton, { buttonX, 10, rowRight - buttonX, 23 });
    const auto nameX = juce::jmin (rowLeft + 23, buttonX);
    clip (nameLabel, { nameX, 9, buttonX - nameX, 25 });

    const auto width = juce::jmax (0, w - 25);
    const auto labelWidth = juce::jmin (width, 121);
    const auto controlWidth = juce::jmax (0, width - 137);
    int y = 34;

    clip (colourLabel, { 0, y, labelWidth, 40 });
    clip (colourSelector, { 129, y, juce::jmax (0, width + 8 - 129), 40 });
    y += 40;
    clip (platformBox, { 137, y, controlWidth, 27 });
    y += 27;

    const auto row = [&] (juce::Label& label, std::initializer_list<juce::ComboBox*> boxes) {
        y += 12;
        clip (label, { 0, y, labelWidth, 27 });

        for (auto* box : boxes)
            clip (*box, { 137, y, controlWidth, 27 });

        y += 27;
    };

    row (formatLabel, { &formatBox });
    row (sampleRateLabel, { &sampleRateBox });
    row (bitLabel, { &bitRateBox, &bitDepthBox });
    row (loudnessLabel, { &loudnessBox });

    y += 6;
    const auto left = juce::jmax (0, h - y);
    const auto rowHeight = left >= 31 ? 31 + (left - 31) % 2 : left;
    const auto rowY = y + (left - rowHeight) / 2;
    clip (deleteButton, { 106, rowY, 129, rowHeight });
    clip (exportButton, { 249, rowY, 160, rowHeight });

    for (auto* hidden : std::initializer_list<juce::Component*> { &gainAssistLabel, &gainAssistBox, &fixedGainLabel, &fixedGainBox })
        hidden->setBounds ({});
}
