#pragma once

#include "audio/recordings/MarkerSearch.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/RecordingsHandle.h"
#include "model/ConsoleTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class AudioExporter;
class CorvaneContents;
class ExportPanel;
class FilePlayer;
class HidDevices;
class RecordingListPanel;
class VLDialogPopup;
class WaveformPanel;

namespace juce
{
    class AudioFormatManager;
}

/** The recordings page: it follows the device selected in the sidebar, tells the library which
    folder to list and arranges the waveform on top, the list at the bottom left and the export
    panel at the bottom right. A console shows its recordings only in transfer mode: until then
    the page is covered by a prompt whose Continue asks for it. Message thread. */
class RecordingsPanel : public juce::Component
{
public:
    /** Covers the page while a console is not in transfer mode. */
    class TransferModeOverlay : public juce::Component
    {
    public:
        TransferModeOverlay (RecordingsHandle, Property<DeviceUID>& selectedDevice, HidDevices&, Property<bool>& overlayShown);
        ~TransferModeOverlay() override;

        juce::TextButton& getContinueButton() noexcept { return continueButton; }
        const juce::String& getPromptText() const noexcept { return promptText; }

        void updateTexts (DeviceUID device);

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        RecordingsHandle records;
        Property<DeviceUID>& selectedDevice;
        HidDevices& hidDevices;
        Property<bool>& overlayShown;
        std::unique_ptr<juce::Drawable> icon;
        juce::TextButton continueButton;
        juce::String promptText;
        sigslot::scoped_connection selectionConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferModeOverlay)
    };

    RecordingsPanel (RecordingsHandle, Property<DeviceUID>& selectedDevice, HidDevices&, FilePlayer&, juce::AudioFormatManager&,
                     Property<juce::uint64>& nextMarker, Property<juce::uint64>& previousMarker, Property<MarkerSearch>& markerSearch,
                     AudioExporter&, CorvaneContents&, sigslot::signal_st<>& clearSelection, ApplicationSettings&,
                     Property<bool>& pagesAccessible);
    ~RecordingsPanel() override;

    /** The export panel asks for the confirmation of a deletion. */
    sigslot::signal_st<> deleteRequested;
    /** The user confirmed: the export panel deletes. */
    sigslot::signal_st<> deleteConfirmed;
    /** The transfer-mode prompt covers the page. */
    Property<bool> overlayShown { false };

    void onDeviceSelected (DeviceUID device);
    void setContentsPath (const juce::String& path);
    void onTransferModeChanged (TransferModeType mode);
    void showDeleteDialog();
    void updateState();

    WaveformPanel& getWaveformPanel() noexcept { return *waveformPanel; }
    RecordingListPanel& getListPanel() noexcept { return *listPanel; }
    ExportPanel& getExportPanel() noexcept { return *exportPanel; }
    TransferModeOverlay& getOverlay() noexcept { return *overlay; }
    VLDialogPopup& getDeleteDialog() noexcept { return *deleteDialog; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }
    juce::ProgressBar& getSpinner() noexcept { return spinner; }

    void resized() override;

private:
    void onDialogShownChanged (bool accessible);

    RecordingsHandle records;
    Property<DeviceUID>& selectedDevice;
    CorvaneContents& library;
    ApplicationSettings& settings;
    double progress = -1.0;
    juce::ProgressBar spinner { progress };
    juce::Label statusLabel;
    std::unique_ptr<WaveformPanel> waveformPanel;
    std::unique_ptr<RecordingListPanel> listPanel;
    std::unique_ptr<ExportPanel> exportPanel;
    std::unique_ptr<TransferModeOverlay> overlay;
    std::unique_ptr<VLDialogPopup> deleteDialog;
    bool hasContents = false;
    bool deleteDialogConnected = false;

    std::vector<sigslot::scoped_connection> deviceConnections, connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingsPanel)
};
