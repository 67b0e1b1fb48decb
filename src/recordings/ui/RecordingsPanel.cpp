#include "recordings/ui/RecordingsPanel.h"

#include "audio/recordings/CorvaneContents.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/RecordingsHandle.h"
#include "engine/session/WirelessState.h"
#include "model/ConsoleState.h"
#include "model/tables/ConsoleProductIds.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingListPanel.h"
#include "recordings/ui/WaveformPanel.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

namespace
{
    constexpr int promptWidth = 336;
    constexpr int promptHeight = 236;
}

//==============================================================================
RecordingsPanel::TransferModeOverlay::TransferModeOverlay (RecordingsHandle s, Property<DeviceUID>& selected, HidDevices& devices,
                                                           Property<bool>& shown)
    : records (s),
      selectedDevice (selected),
      hidDevices (devices),
      overlayShown (shown),
      icon (loadIcon ("recordings/transfer-arrows.svg")),
      continueButton (juce::translate ("Continue"))
{
    setInterceptsMouseClicks (true, true);
    continueButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd6d6d6u));
    continueButton.setColour (juce::TextButton::textColourOffId, getColour (0));
    continueButton.setColour (juce::TextButton::textColourOnId, getColour (0));
    continueButton.onClick = [this] {
        overlayShown.set (false);

        if (auto& mode = records.consoleOf (selectedDevice.get()).transferMode; mode.get() != transferModeStorageFolderFound)
            mode.set (transferModeStorageFolderFound);
    };
    addAndMakeVisible (continueButton);

    selectionConnection = selectedDevice.changed.connect ([this] (DeviceUID d) { updateTexts (d); });
    updateTexts (selectedDevice.get());
}

RecordingsPanel::TransferModeOverlay::~TransferModeOverlay() = default;

void RecordingsPanel::TransferModeOverlay::updateTexts (DeviceUID device)
{
    const auto info = hidDevices.getDeviceInfo (device.id);

    if (! info.has_value())
        return;

    const auto placed = juce::translate ("will be\n placed into Transfer Mode");

    if (ConsoleProductIds::isMainConsole (info->productId))
    {
        continueButton.setDescription (juce::translate ("Continue: Your Velmaro Tarsen 2 will be placed into Transfer Mode."));
        promptText = juce::translate ("Your") + " Velmaro Tarsen II " + placed;
    }
    else if (ConsoleProductIds::isStreamerConsole (info->productId))
    {
        continueButton.setDescription (juce::translate ("Continue: Your Plektra will be placed into Transfer Mode."));
        promptText = juce::translate ("Your Plektra") + " " + placed;
    }
    else if (ConsoleProductIds::isCompactConsole (info->productId))
    {
        continueButton.setDescription (juce::translate ("Continue: Your Velmaro Brisa will be placed into Transfer Mode."));
        promptText = juce::translate ("Your") + " Velmaro Brisa " + placed;
    }

    repaint();
}

void RecordingsPanel::TransferModeOverlay::paint (juce::Graphics& g)
{
    const auto x = (getWidth() - promptWidth) / 2;
    const auto y = (getHeight() - promptHeight) / 2;

    g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x80));
    g.setColour (getColour (31));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, promptWidth, promptHeight).toFloat(), 12.0f);
    icon->drawWithin (g, juce::Rectangle<int> (x + 145, y + 16, 46, 39).toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour (juce::Colour (0xff2b2b2bu));
    g.fillRect (x, y + 71, promptWidth, 1);
    g.setColour (juce::Colour (0xff505050u));
    g.fillRect (x, y + 72, promptWidth, 1);
    g.setColour (getColour (41));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawMultiLineText (promptText, x + 13, y + 110, 310, juce::Justification::centred, 0.0f);
}

void RecordingsPanel::TransferModeOverlay::resized()
{
    continueButton.setBounds ((getWidth() - promptWidth) / 2 + 29, (getHeight() - promptHeight) / 2 + 186, 278, 34);
}

//==============================================================================
RecordingsPanel::RecordingsPanel (RecordingsHandle s, Property<DeviceUID>& selected, HidDevices& hidDevices, FilePlayer& player,
                                  juce::AudioFormatManager& formats, Property<juce::uint64>& nextMarker,
                                  Property<juce::uint64>& previousMarker, Property<MarkerSearch>& markerSearch, AudioExporter& exporter,
                                  CorvaneContents& contents, sigslot::signal_st<>& clearSelection, ApplicationSettings& appSettings,
                                  Property<bool>& pagesAccessible)
    : records (s),
      selectedDevice (selected),
      library (contents),
      settings (appSettings)
{
    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setFont (getFontWithPointHeight (14.0f, false));
    statusLabel.setInterceptsMouseClicks (false, false);

    waveformPanel = std::make_unique<WaveformPanel> (player, formats, selectedDevice, nextMarker, previousMarker, markerSearch, library);
    listPanel = std::make_unique<RecordingListPanel> (library, player, clearSelection, selectedDevice);
    exportPanel = std::make_unique<ExportPanel> (exporter, player, library, deleteRequested, deleteConfirmed);
    overlay = std::make_unique<TransferModeOverlay> (records, selectedDevice, hidDevices, overlayShown);
    deleteDialog = std::make_unique<VLDialogPopup> (1, &pagesAccessible);

    spinner.setInterceptsMouseClicks (false, false);
    spinner.setPercentageDisplay (false);
    spinner.setColour (juce::ProgressBar::backgroundColourId, getColour (1));
    spinner.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff545454u));

    for (auto* child : std::initializer_list<juce::Component*> { &spinner, &statusLabel, waveformPanel.get(), listPanel.get(),
                                                                 exportPanel.get(), overlay.get(), deleteDialog.get() })
        addChildComponent (child);

    auto& dialog = *deleteDialog->component;
    dialog.setContentComponent (loadIcon ("recordings/warning-circle.svg"));
    dialog.setTitle (juce::translate ("Are you sure you want to delete selected recordings?\nThis cannot be undone."));
    dialog.setNumButtons (2);
    dialog.setButtonTexts (juce::translate ("Delete"), juce::translate ("Cancel"), {});
    dialog.setFirstButtonStyle (getColour (116));
    dialog.setSecondButtonStyle (getColour (111));
    dialog.setFirstButtonCallback ([this] { deleteConfirmed(); });
    dialog.setSecondButtonCallback ([] {});

    connections.emplace_back (selectedDevice.changed.connect ([this] (DeviceUID d) { onDeviceSelected (d); }));
    connections.emplace_back (library.recordingsChanged.connect ([this] (int) { updateState(); }));
    connections.emplace_back (library.loading.changed.connect ([this] (bool) { updateState(); }));
    connections.emplace_back (library.selectedIndex.changed.connect ([this] (int) { updateState(); }));
    connections.emplace_back (pagesAccessible.changed.connect ([this] (bool accessible) { onDialogShownChanged (accessible); }));
    connections.emplace_back (overlayShown.changed.connect ([this] (bool) { updateState(); }));
}

RecordingsPanel::~RecordingsPanel()
{
    deviceConnections.clear();
    connections.clear();
}

void RecordingsPanel::onDeviceSelected (DeviceUID device)
{
    hasContents = false;
    deviceConnections.clear();
    overlay->setVisible (false);

    if (isUsbTransmitterKind (device.kind))
    {
        auto& wireless = records.wirelessOf (device);
        deviceConnections.emplace_back (wireless.massStorageState.changed.connect ([this] (MassStorageState) { updateState(); }));
        deviceConnections.emplace_back (wireless.statusText.changed.connect ([this] (const juce::String& p) { setContentsPath (p); }));
        setContentsPath (wireless.statusText.get());
    }
    else if (isConsoleKind (device.kind))
    {
        auto& console = records.consoleOf (device);
        deviceConnections.emplace_back (console.mountedVolumePath.changed.connect ([this] (const juce::String& p) { setContentsPath (p); }));
        deviceConnections.emplace_back (console.transferMode.changed.connect ([this] (TransferModeType m) { onTransferModeChanged (m); }));

        if (! deleteDialogConnected)
        {
            connections.emplace_back (deleteRequested.connect ([this] { showDeleteDialog(); }));
            deleteDialogConnected = true;
        }

        setContentsPath (console.mountedVolumePath.get());
        onTransferModeChanged (console.transferMode.get());
    }
    else if (device.kind == 4)
    {
        setContentsPath (records.volumePathOf (device).get());
    }
    else if (device == localRecordingsUID)
    {
        setContentsPath (settings.localContentsPath.get());
    }
}

void RecordingsPanel::setContentsPath (const juce::String& path)
{
    listPanel->path.forceSet (path);
    hasContents = path.isNotEmpty();
    updateState();
}

void RecordingsPanel::onTransferModeChanged (TransferModeType mode)
{
    const auto shown = mode != transferModeStorageFolderFound;
    overlay->setVisible (shown);
    overlayShown.set (shown);

    for (auto* child : getChildren())
        if (child != overlay.get())
            child->setAccessible (! shown);

    if (mode == transferModeNone && isConsoleKind (selectedDevice.get().kind))
    {
        setContentsPath ({});
        records.consoleOf (selectedDevice.get()).mountedVolumePath.set ({});
    }
}

void RecordingsPanel::onDialogShownChanged (bool accessible)
{
    for (auto* child : getChildren())
        if (child != deleteDialog.get())
            child->setAccessible (accessible);
}

void RecordingsPanel::showDeleteDialog()
{
    deleteDialog->visibilityRequest (true);
}

void RecordingsPanel::updateState()
{
    const auto selection = library.selectedIndex.get();
    const auto count = library.getNumRecordings();
    const auto device = selectedDevice.get();
    auto error = false, busy = false;
    juce::String text;

    if (selection == -1)
    {
        if (isUsbTransmitterKind (device.kind) && records.wirelessOf (device).massStorageState.get() == massStorageFailed)
        {
            text = juce::translate ("MOUNTING_MASS_STORAGE_ERROR");
            error = true;
        }

        if (hasContents && ! library.loading.get())
        {
            text = count == 0 ? juce::translate ("No recordings available") : juce::translate ("Click a recording to get started");
            busy = false;
        }
        else if (! error)
        {
            busy = ! overlayShown.get();
            text = library.loading.get() ? juce::translate ("Loading Recordings...") : juce::String();
        }
    }
    else if (selection == -2)
    {
        const auto ticked = (int) library.multiSelection.size();
        text = ticked == 1 ? juce::String ("1 recording selected") : juce::String::formatted ("%d recordings selected", ticked);
    }

    if (isShowing() && text.isNotEmpty())
        Announcements::post (*this, text);

    // While the spinner runs the text lies over its light bar, elsewhere over the dark page.
    statusLabel.setColour (juce::Label::textColourId, getColour (busy ? 0 : 41));
    statusLabel.setText (text, juce::dontSendNotification);
    statusLabel.setVisible (text.isNotEmpty());
    spinner.setVisible (busy);
    listPanel->setVisible (! busy && ! error);
    waveformPanel->active.set (! busy && ! error && text.isEmpty());
    exportPanel->setVisible (! busy && ! error);
}

void RecordingsPanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto top = juce::jmin (h, 255);
    const auto listWidth = juce::jmin (w, 450);

    overlay->setBounds (0, 0, w, h);
    deleteDialog->setBounds (0, 0, w, h);
    statusLabel.setBounds (0, 0, w, top);
    spinner.setBounds ((w - 250) / 2, (top - 20) / 2, 250, 20);
    waveformPanel->setBounds (0, 0, w, top);
    listPanel->setBounds (0, top, listWidth, h - top);
    exportPanel->setBounds (listWidth, top, w - listWidth, h - top);
}
