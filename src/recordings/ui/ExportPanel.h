#pragma once

#include "audio/recordings/RecordingExports.h"
#include "core/Property_Base.h"
#include "recordings/ui/RecordingNameFilter.h"
#include "ui/toolkit/lookandfeel/FaderLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FileChoosers
{
    class Handle;
}

class AudioExporter;
class CorvaneContents;
class FilePlayer;

/** The right-hand column of the recordings page: the selected recording's name (editable),
    its colour tag, the export options with their platform presets, and Delete and Export.

    Export asks for a folder, then hands the exporter one item per output file; the exporter
    reports progress and the end to the main component. A recording counts as exported only
    once the export finished well. Delete asks the page to confirm and removes the recordings'
    folders chosen when it was pressed. Message thread. */
class ExportPanel : public juce::Component,
                    private juce::Button::Listener,
                    private juce::ComboBox::Listener,
                    private juce::Label::Listener,
                    private juce::Slider::Listener
{
public:
    /** Asks for a folder, starting at the given one, and calls back with the choice (an
        empty file when cancelled). */
    using FolderChooser = std::function<void (const juce::File& start, std::function<void (const juce::File&)> done)>;

    ExportPanel (AudioExporter&, FilePlayer&, CorvaneContents&, sigslot::signal_st<>& deleteRequested,
                 sigslot::signal_st<>& deleteConfirmed);
    ~ExportPanel() override;

    /** Replaced by tests; the default is JUCE's folder chooser (the desktop's own when it has one). */
    FolderChooser chooseFolder;

    /** Some recordings chosen for deletion were not deleted: how many. */
    sigslot::signal_st<int> deletionFailed;

    enum PlatformId
    {
        float32Platform = 1,
        customPlatform = 2,
        firstPresetPlatform = 3
    };

    void updateExportButton();
    void deleteSelectedRecordings();
    /** Runs the export into the folder as if it had been chosen. */
    void exportTo (const juce::File& chosenFolder);

    /** The exporter's settings for the options shown. */
    AudioExporter::ExportSettings getSettings() const;

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::DrawableButton& getEditButton() noexcept { return editButton; }
    juce::Slider& getColourSelector() noexcept { return colourSelector; }
    juce::ComboBox& getPlatformBox() noexcept { return platformBox; }
    juce::ComboBox& getFormatBox() noexcept { return formatBox; }
    juce::ComboBox& getSampleRateBox() noexcept { return sampleRateBox; }
    juce::ComboBox& getBitRateBox() noexcept { return bitRateBox; }
    juce::ComboBox& getBitDepthBox() noexcept { return bitDepthBox; }
    juce::ComboBox& getLoudnessBox() noexcept { return loudnessBox; }
    juce::ComboBox& getGainAssistBox() noexcept { return gainAssistBox; }
    juce::ComboBox& getFixedGainBox() noexcept { return fixedGainBox; }
    juce::Label& getBitLabel() noexcept { return bitLabel; }
    juce::TextButton& getExportButton() noexcept { return exportButton; }
    juce::TextButton& getDeleteButton() noexcept { return deleteButton; }
    const juce::File& getLastExportFolder() const noexcept { return lastExportFolder; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void sliderValueChanged (juce::Slider*) override;

    void selectionChanged (int index);
    void recordingColourChanged (int colour);
    void recordingNameChanged (const juce::String& name);
    void contentsPathChanged (const juce::String& path);
    void applyPresetRules();
    void startExport();
    void exportFinished (int state);
    std::vector<int> selectedIndices() const;

    AudioExporter& exporter;
    FilePlayer& player;
    CorvaneContents& library;
    sigslot::signal_st<>& deleteRequested;

    juce::Label nameLabel;
    juce::DrawableButton editButton { "edit", juce::DrawableButton::ImageFitted };
    juce::Label colourLabel { {}, "Color" };
    juce::Slider colourSelector { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    juce::ComboBox platformBox;
    juce::Label formatLabel { {}, "Format" };
    juce::ComboBox formatBox;
    juce::Label sampleRateLabel { {}, "Sample Rate" };
    juce::ComboBox sampleRateBox;
    juce::Label bitLabel { {}, "Bit Depth" };
    juce::ComboBox bitRateBox, bitDepthBox;
    juce::Label loudnessLabel { {}, "Loudness" };
    juce::ComboBox loudnessBox;
    juce::Label gainAssistLabel { {}, "Gain Assist" };
    juce::ComboBox gainAssistBox;
    juce::Label fixedGainLabel { {}, "Fixed Gain" };
    juce::ComboBox fixedGainBox;
    juce::TextButton exportButton, deleteButton;

    RecordingNameFilter nameFilter;
    ColorsSliderLookAndFeel colourSelectorLook;
    juce::File lastExportFolder;
    std::unique_ptr<FileChoosers::Handle> fileChooser;

    /** Chosen when Delete was pressed: the folder listed then, and the recordings' folders. */
    juce::String deletionFolder;
    std::vector<RecordingExports::FolderToDelete> foldersToDelete;
    /** The recordings of the export under way, marked once it finishes well. */
    std::vector<std::string> exportingKeys;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportPanel)
};
