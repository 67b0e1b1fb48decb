#include "app/MainComponent.h"

#include "app/firmware/FirmwareUpdateWindow.h"
#include "app/firmware/UpdateRequiredTexts.h"
#include "app/shell/ConsoleSyncWatch.h"
#include "app/shell/DeviceOverlays.h"
#include "app/shell/TaskProgress.h"
#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/ConsoleTiles.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "app/shell/update/AppUpdateFlow.h"
#include "app/windows/FactoryResetWindow.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "console/VlT2Settings.h"
#include "core/DelayedCall.h"
#include "core/DeviceSelection.h"
#include "core/DeviceUID.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/groups/ChannelGroups.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/jobs/WirelessJobs.h"
#include "model/ConsoleState.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/MicrophoneHandle.h"
#include "engine/session/RecordingsHandle.h"
#include "engine/session/Session.h"
#include "engine/session/StorageVolumeWatch.h"
#include "engine/session/TransmitterSlots.h"
#include "engine/session/VideoConsoleHandle.h"
#include "engine/session/WirelessHandle.h"
#include "model/tables/ConsoleProductIds.h"
#include "recordings/ui/ExportPanel.h"
#include "recordings/ui/RecordingsPanel.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "updates/GenericFirmwareUpdater.h"
#include "usbmic/ClLumo2Settings.h"
#include "usbmic/KvUsbPlusSettings.h"
#include "usbmic/TalvoUsbSettings.h"
#include "usbmic/YdMicroSettings.h"
#include "usbmic/audiosetup/AudioSetupOverlay.h"
#include "videoconsole/ui/settings/QuenlorSettings.h"
#include "wireless/WDravikSettings.h"
#include "wireless/WLumo2Settings.h"
#include "wireless/WPeskaSettings.h"
#include "wireless/WSarnSettings.h"
#include "wireless/WirelessTxPairing.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
    /** Transmitters whose pages are recordings only: no settings container, longer wait. */
    bool isRecordingsTransmitterKind (juce::int32 kind) { return isKindIn (kind, { 6, 11, 12, 14, 16, 21 }); }
    bool isTransmitterKind (juce::int32 kind) { return isKindIn (kind, { 6, 8, 11, 12, 14, 16, 20, 21 }); }

    template <typename T>
    void setIfDifferent (Property<T>& property, const T& value)
    {
        if (! (property.get() == value))
            property.set (value);
    }
}

MainComponent::MainComponent (CorvaneEngine& e, Session& s, ApplicationSettings& appSettings, OutputDeviceWatcher& outputWatcher,
                              Property<bool>& dimmedFlag, sigslot::signal_st<>& /*restartSignal*/, SyncMultiClient& sync,
                              VlSyncTypes::SoundPads&, VlSyncTypes::Shows&, VlSyncTypes::StorageVolumes& storageVolumes,
                              DeviceStateProperties&, Property<juce::Colour>& sidebarColourToSet)
    : engine (e),
      session (s),
      dimmed (dimmedFlag),
      sidebarColour (sidebarColourToSet),
      settings (appSettings),
      syncClient (sync),
      propertyEngine (std::make_unique<CorvanePropertyEngine> (sync, s, e.selectedDevice, channelSelected)),
      // The calling display's level is the gain of the input the console's selected channel
      // carries, a call channel while it shows a call: the property engine keeps its current
      // input bound to that source of the console.
      callingInput (propertyEngine->currentChannelProperties),
      popUps (*this, dimmedFlag)
{
    sidebar = std::make_unique<SidebarPanel> (SidebarSources { session, *engine.hidDevices, *engine.usbWatcher, refreshDevices,
                                                               firmwareUpdateRequested, appUpdateRequired, engine.selectedDevice,
                                                               engine.audioSetupDevice, engine.uiMode, storageVolumes, settings,
                                                               engine.firmwareData },
                                              sidebarColour);
    rightPanel = std::make_unique<RightPanel> (session, engine.audioSetupDevice, engine.selectedDevice, engine.uiMode, *engine.contents,
                                               settings,
                                               RightPanelPages { [this] (RightPanel& panel) { return createSettingsPage (panel); },
                                                                 [this] (RightPanel& panel) { return createRecordingsPage (panel); } });

    setOpaque (true);
    addAndMakeVisible (*sidebar);
    addAndMakeVisible (*rightPanel);
    addPopUps (outputWatcher);
    consoleSyncWatch = std::make_unique<ConsoleSyncWatch> (popUps.get<SyncingOverlay>(), syncClient);
    setSize (defaultWidth, defaultHeight);

    // Every change of the set of devices rebuilds the device list, unless an update or a reset
    // is running: the devices it restarts come and go meanwhile.
    auto refresh = [this] { refreshDevicesIfIdle(); };
    connections.emplace_back (session.deviceListChanged.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (session.getTransmitters().transmitterRemoved.connect ([refresh] (DeviceUID) { refresh(); }));
    // A device held back for a firmware update fills no slot, but is listed as an update tile.
    connections.emplace_back (session.updateRequired.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (engine.hidDevices->deviceRemoved.connect ([refresh] (int) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceArrived.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceRemoved.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (engine.firmwareUpdater->stateChanged.connect ([refresh] (FirmwareUpdater::State) { refresh(); }));
    connections.emplace_back (popUps.get<FirmwareUpdateWindow>().busy.changed.connect ([refresh] (bool) { refresh(); }));
    connections.emplace_back (popUps.get<FactoryResetWindow>().isBusy.changed.connect ([refresh] (bool) { refresh(); }));
    connections.emplace_back (refreshDevices.connect ([this] { refreshDeviceList(); }));

    connectWindows();

    if (recordingsPanel != nullptr)
        taskProgress->followDeletionFailures (recordingsPanel->getExportPanel().deletionFailed);

    connections.emplace_back (settings.localContentsPath.changed.connect ([this] (const juce::String&) { refreshDeviceList(); }));
    // What covers the pages holds the device they show: it closes when the selection leaves
    // that device, before the next device is attached.
    connections.emplace_back (engine.deviceSelection->deviceLeft.connect ([this] (const DeviceDeparture&) { popUps.closeForNewSelection(); }));
    connections.emplace_back (engine.selectedDevice.changed.connect ([this] (DeviceUID d) { onSelectedDeviceChanged (d); }));
    connections.emplace_back (engine.audioSetupDevice.changed.connect ([this] (DeviceUID d) { onSettingsDeviceChanged (d); }));
    connections.emplace_back (engine.backRequested.connect ([this] { goBack(); }));
    connections.emplace_back (session.getStorageVolumeWatch().storageShown.connect ([this] (DeviceUID transmitter, DeviceUID volume) {
        followIntoStorage (transmitter, volume);
    }));
    connections.emplace_back (session.multipleConsolesConnected.connect (
        [this] {
            callAfterDelay (10, [safe = juce::Component::SafePointer<MainComponent> (this)] {
                if (safe != nullptr)
                    safe->showMultipleDevicesAlert();
            });
        }));
    connections.emplace_back (pendingSelection.changed.connect ([this] (DeviceUID d) { onPendingSelectionChanged (d); }));
    connections.emplace_back (appUpdateRequired.connect ([this] { appUpdate->showUpdateRequired(); }));

    appUpdate->start();
    refreshDeviceList();
}

MainComponent::~MainComponent()
{
    stopTimer();
    consoleSyncWatch.reset();
    syncWatch.disconnect();
    failureWatch.disconnect();
    retryWatch.disconnect();
    connections.clear();
    removeAllChildren();
    // The Talvo USB pages read it when pressed; the overlay goes with the other pop-ups.
    audioSetupShown = nullptr;
}

namespace
{
    // The key may be a member of the page's base class.
    template <typename Page, typename Owner>
    SettingsModelPage modelPage (std::unique_ptr<Page> page, Property<DeviceUID> Owner::*device)
    {
        SettingsModelPage held;
        held.device = &((*page).*device);
        held.component = std::move (page);
        return held;
    }
}

std::unique_ptr<SettingsPage> MainComponent::createSettingsPage (RightPanel& panel)
{
    // Each page is built the first time a device of its kind is shown.
    SettingsModelPages pages;

    pages.ydMicro.build = [this] { return modelPage (std::make_unique<YdMicroSettings> (MicrophoneHandle { session }), &YdMicroSettings::deviceUid); };

    pages.vlT2.build = [this, &panel] {
        auto console = std::make_unique<VlT2Settings> (
            engine, ConsoleHandle { session }, syncClient,
            ConsolePageLinks { channelConfigRequested, channelConfigShowSignal, panel.clearSelection, configTab, configButton,
                               streamerConfigIndex, effectsIndex, effectsPopupType, presentationInfoRequested, resetInfoRequested,
                               plektraInfoRequested, configRequest, mixType, noticesRequested });

        // The streamer's USB 2 strip offers its set-up while a known device is on that input.
        console->usb2SetupAvailable.set (propertyEngine->hostedKnownProduct.get());
        connections.emplace_back (propertyEngine->hostedKnownProduct.changed.connect (
            [root = console.get()] (bool known) { root->usb2SetupAvailable.set (known); }));

        SettingsModelPage page;
        page.shown = &console->isShown;
        page.component = std::move (console);
        return page;
    };

    pages.clLumo2.build = [this] { return modelPage (std::make_unique<ClLumo2Settings> (MicrophoneHandle { session }), &ClLumo2Settings::deviceUid); };

    pages.kvUsbPlus.build = [this] {
        auto kvUsbPlus = std::make_unique<KvUsbPlusSettings> (MicrophoneHandle { session });
        auto* saveRequested = &kvUsbPlus->saveRequested;
        auto* settingsChanged = &kvUsbPlus->settingsChanged;
        auto page = modelPage (std::move (kvUsbPlus), &KvUsbPlusSettings::deviceUid);
        page.saveRequested = saveRequested;
        page.settingsChanged = settingsChanged;
        return page;
    };

    pages.wLumo2.build = [this] {
        return modelPage (std::make_unique<WLumo2Settings> (WirelessHandle { session }, wirelessDiagnosticsRequested, pendingSelection,
                                                            *engine.wirelessDiskFormatter, engine.pagesAccessible),
                          &WLumo2Settings::deviceUid);
    };

    pages.wPeska.build = [this] {
        auto peska = std::make_unique<WPeskaSettings> (WirelessHandle { session }, wirelessDiagnosticsRequested, pendingSelection, engine.pagesAccessible);
        peska->helpPage.set (settings.peskaGainModeHelpPage.get());
        connections.emplace_back (
            settings.peskaGainModeHelpPage.changed.connect ([page = peska.get()] (const juce::String& a) { page->helpPage.set (a); }));
        return modelPage (std::move (peska), &WPeskaSettings::deviceUid);
    };

    pages.wDravik.build = [this] {
        return modelPage (std::make_unique<WDravikSettings> (WirelessHandle { session }, wirelessDiagnosticsRequested, pendingSelection,
                                                             *engine.wirelessDiskFormatter, engine.pagesAccessible),
                          &WDravikSettings::deviceUid);
    };

    pages.wSarn.build = [this] {
        auto sarn = std::make_unique<WSarnSettings> (WirelessHandle { session }, wirelessDiagnosticsRequested, pendingSelection, *engine.wirelessDiskFormatter,
                                                     engine.pagesAccessible);

        for (auto [setting, address] : { std::pair { &settings.gainModeHelpPage, &sarn->gainModeHelpPage },
                                         std::pair { &settings.tovimoHelpPage, &sarn->tovimoHelpPage } })
        {
            address->set (setting->get());
            connections.emplace_back (setting->changed.connect ([target = address] (const juce::String& a) { target->set (a); }));
        }

        return modelPage (std::move (sarn), &WSarnSettings::deviceUid);
    };

    for (auto [pairing, slot] : { std::pair { &pages.txPairing1, 0 }, std::pair { &pages.txPairing2, 1 } })
        pairing->build = [this, slot = slot] { return modelPage (std::make_unique<WirelessTxPairing> (WirelessHandle { session }, slot), &WirelessTxPairing::receiverUid); };

    pages.talvoUsb.build = [this] {
        SettingsModelPage page;
        page.component = std::make_unique<TalvoUsbSettings> (audioSetupShown, "Talvo USB",
                                                             VelmaroResources::createDrawable ("usbmic/talvo-product.svg"));
        return page;
    };

    pages.kv1FifthGen.build = [this] {
        SettingsModelPage page;
        page.component = std::make_unique<TalvoUsbSettings> (audioSetupShown, "KV1 5th Gen",
                                                             VelmaroResources::createDrawable ("usbmic/kv1-product.svg"));
        return page;
    };

    pages.quenlor.build = [this] {
        return modelPage (std::make_unique<QuenlorSettings> (VideoConsoleHandle (session), *engine.deviceSelection, videoUiMode, engine.busyText, settings, noticesRequested),
                          &QuenlorSettings::deviceUid);
    };

    return std::make_unique<SettingsPage> (session, *engine.hidDevices, engine.firmwareData, firmwareUpdateRequested, std::move (pages));
}

std::unique_ptr<juce::Component> MainComponent::createRecordingsPage (RightPanel& panel)
{
    auto page = std::make_unique<RecordingsPanel> (RecordingsHandle (session), engine.selectedDevice, *engine.hidDevices, *engine.player, *engine.formats,
                                                   panel.nextMarker, panel.previousMarker, panel.markerSearch, *engine.exporter,
                                                   *engine.contents, panel.clearSelection, settings, engine.pagesAccessible);
    recordingsPanel = page.get();
    return page;
}

void MainComponent::refreshDeviceList()
{
    auto entries = buildDeviceList (session, *engine.hidDevices, *engine.usbWatcher);

    // The local folder is listed before the selections are checked, so a device event does
    // not deselect "Local Recordings".
    if (settings.localContentsPath.get().isNotEmpty())
        entries.push_back (localRecordingsUID);

    validateSelection (engine.audioSetupDevice, entries);
    validateSelection (engine.selectedDevice, entries);

    showHeldBackNotice (entries);
    popUps.get<NoDevicesOverlay>().setVisible (entries.empty());
    sidebarColour.set (getColour (entries.empty() ? 32 : 28));

    if (entries.empty())
    {
        hideAppSettingsPage();
        return;
    }

    for (auto entry : entries)
        if (configRequest.get().second && configRequest.get().first.kind == entry.kind)
            applyConfigRequest (entry);
}

void MainComponent::showHeldBackNotice (const std::vector<DeviceUID>& entries)
{
    // The devices listed that wait for their firmware: the tiles the user can only update.
    bool anyHeld = false, anyOffered = false;

    for (const auto& key : entries)
    {
        if (key == usbVideoConsolePlaceholderUID || key == localRecordingsUID || session.findSessionInfo (key).connected.get())
            continue;

        const auto waitsFor = heldBackFor (key, session, *engine.hidDevices, engine.firmwareData);

        if (waitsFor == HeldBackFor::applicationUpdate)
            continue;

        anyHeld = true;
        anyOffered = anyOffered || waitsFor == HeldBackFor::offeredFirmware;
    }

    rightPanel->heldBackNotice.set (anyHeld ? UpdateRequiredTexts::title() + "\n\n" + UpdateRequiredTexts::message() + "\n"
                                                  + (anyOffered ? UpdateRequiredTexts::whenOffered() : UpdateRequiredTexts::whenNotFetched())
                                            : juce::String());
}

void MainComponent::refreshDevicesIfIdle()
{
    if (! popUps.get<FirmwareUpdateWindow>().busy.get() && ! popUps.get<FactoryResetWindow>().isBusy.get())
        refreshDevices();
}

bool MainComponent::isTransmitterUpdateWaiting (DeviceUID receiver) const
{
    // A receiver whose transmitter needs newer firmware is listed as an update tile instead.
    return session.getTransmitters().isTransmitterUpdateWaiting (receiver);
}

void MainComponent::validateSelection (Property<DeviceUID>& key, const std::vector<DeviceUID>& list)
{
    const auto uid = key.get();
    auto keep = false;

    if (uid == localRecordingsUID)
        keep = std::find (list.begin(), list.end(), uid) != list.end();
    else if (std::find (list.begin(), list.end(), uid) != list.end())
        // By its record only: a need that only the device's answer tells is the session's
        // firmware gate to find, off the message thread, before the device gets a slot.
        keep = ! updateNeedOfRecord (uid.id, *engine.hidDevices).value_or (false) && ! isTransmitterUpdateWaiting (uid);

    if (! keep)
        setIfDifferent (key, DeviceUID());
}

void MainComponent::applyConfigRequest (DeviceUID entry)
{
    const auto requested = configRequest.get().second;
    configRequest.set ({ DeviceUID(), false });

    if (! requested)
        return;

    setIfDifferent (engine.audioSetupDevice, entry);
    setIfDifferent (engine.selectedDevice, entry);
    setIfDifferent (configTab, 0);
    setIfDifferent (configButton, 5);
}

void MainComponent::onSelectedDeviceChanged (DeviceUID selected)
{
    if (selected.isDevice())
        lastSelectedDevice = selected;

    syncWatch.disconnect();
    failureWatch.disconnect();
    retryWatch.disconnect();
    consoleSyncWatch->watch (nullptr);
    popUps.get<SyncingOverlay>().shown.set (false);

    auto connected = session.getConnectedDeviceUIDs();
    std::sort (connected.begin(), connected.end());

    for (auto uid : connected)
    {
        if (uid.kind == DeviceKind::videoConsole)
        {
            watchVideoConsole (uid, uid == selected);
            continue;
        }

        if (! isConsoleKind (uid.kind))
            continue;

        // Selecting one console attaches it and detaches the others: the attached console
        // is the one that synchronises its tree.
        auto& state = session.getConsoleState (uid);
        state.attached.set (uid == selected);

        if (state.attached.get())
            consoleSyncWatch->watch (&state.synchronised);
    }

    const auto settingsKey = (isRecordingsTransmitterKind (selected.kind) || selected == localRecordingsUID || selected.kind == 4)
                               ? DeviceUID()
                               : selected;
    setIfDifferent (engine.audioSetupDevice, settingsKey);
    engine.contents->selectedIndex.set (-1);
    // A new selection closes the pop-up windows (those over a device closed as the selection
    // left it; these are the ones opened over no device) and the application settings page.
    popUps.closeForNewSelection();
    hideAppSettingsPage();
    setIfDifferent (streamerConfigIndex, -1);
    followTransmitterStorage();
}

void MainComponent::followIntoStorage (DeviceUID transmitter, DeviceUID volume)
{
    // The transmitter the user opened left the HID bus to show its storage: its recordings
    // are now those of the volume it became, which is selected in its place, unless the user
    // has gone to another device meanwhile.
    const auto selected = engine.selectedDevice.get();

    if (selected == transmitter || (! selected.isDevice() && lastSelectedDevice == transmitter))
        setIfDifferent (engine.selectedDevice, volume);
}

void MainComponent::followTransmitterStorage()
{
    // A transmitter that shows its storage leaves the HID bus, its settings with it: the
    // LUMO II transmitter and the Quillet show theirs when their recordings are opened, and
    // keep them back when the user goes to their settings before the switch's command.
    const auto selected = engine.selectedDevice.get();
    auto* record = showsStorageWhenItsRecordingsOpen (selected.kind) ? session.findHeldSessionInfo (selected) : nullptr;

    if (record == nullptr)
        return;

    auto& wireless = record->wireless;
    const auto recordingsShown = ! engine.audioSetupDevice.get().isDevice();

    if (recordingsShown && wireless.massStorageState.get() == massStorageIdle)
        wireless.massStorageState.set (massStorageSwitching);
    else if (! recordingsShown && wireless.massStorageState.get() == massStorageSwitching && wireless.storageSwitchPending)
        wireless.massStorageState.set (massStorageIdle);
}

void MainComponent::hideAppSettingsPage()
{
    setIfDifferent (engine.appSettingsVisible, false);
}

void MainComponent::watchVideoConsole (DeviceUID uid, bool selected)
{
    // The video console synchronises over its OSC link: selecting it opens the link, any
    // other selection closes it.
    auto& video = session.findSessionInfo (uid).video;

    if (! selected)
    {
        video.disconnectRequested();
        return;
    }

    video.connectRequested();
    syncWatch = video.oscLinkUp.changed.connect ([this] (bool up) { onDeviceSyncChanged (up); });
    auto& overlay = popUps.get<SyncingOverlay>();
    failureWatch = video.oscDisconnected.connect ([&overlay] (const juce::String& text) { overlay.failureText.set (text); });
    retryWatch = overlay.retryRequested.connect ([this, &overlay, uid] {
        if (overlay.failureText.get().isNotEmpty())
            overlay.failureText.set ({});

        // Looked up again: the console may have left and come back meanwhile.
        if (engine.selectedDevice.get() == uid)
            session.findSessionInfo (uid).video.connectRequested();
    });
    onDeviceSyncChanged (video.oscLinkUp.get());
}

void MainComponent::onSettingsDeviceChanged (DeviceUID device)
{
    // The audio setup works on the device in settings: another device closes it.
    if (device.isDevice())
        engine.contents->selectedIndex.set (-1);

    setIfDifferent (popUps.get<AudioSetupOverlay>().shown, false);
    hideAppSettingsPage();
    followTransmitterStorage();
}

void MainComponent::onDeviceSyncChanged (bool synchronised)
{
    popUps.get<SyncingOverlay>().shown.set (! synchronised);
}

void MainComponent::onPendingSelectionChanged (DeviceUID pending)
{
    if (! pending.isDevice())
        return;

    selectionRequestTime.set (wallClock());
    startTimer (100);
}

void MainComponent::timerCallback()
{
    const auto elapsed = wallClock() - selectionRequestTime.get();

    if (elapsed < 1000)
        return;

    const auto pending = pendingSelection.get();
    const auto limit = isRecordingsTransmitterKind (pending.kind) ? 10000 : 3000;

    if (elapsed < limit)
    {
        const auto list = buildDeviceList (session, *engine.hidDevices, *engine.usbWatcher);

        if (std::find (list.begin(), list.end(), pending) == list.end())
            return;

        setIfDifferent (engine.selectedDevice, pending);
        setIfDifferent (engine.audioSetupDevice, pending);
    }

    setIfDifferent (pendingSelection, DeviceUID());
    stopTimer();
}

void MainComponent::goBack()
{
    const auto settingsKey = engine.audioSetupDevice.get();
    const auto kind = settingsKey.kind;
    const auto defaultMode = VLT2UIMode::defaultPage;

    if (isConsoleKind (kind) && engine.uiMode.get() != defaultMode)
    {
        engine.uiMode.set (defaultMode);
    }
    else if (kind == 32)
    {
        if (videoUiMode.get() != 0)
            videoUiMode.set (0);
        else
            setIfDifferent (engine.selectedDevice, DeviceUID());
    }
    else if (! settingsKey.isDevice())
    {
        setIfDifferent (engine.selectedDevice, DeviceUID());
    }
    else
    {
        const auto info = engine.hidDevices->getDeviceInfo (settingsKey.id);
        const auto code = info.has_value() ? (int) info->productId : -1;

        if (ConsoleProductIds::isConsole (code))
        {
            if (engine.uiMode.get() != defaultMode)
            {
                engine.uiMode.set (defaultMode);
            }
            else
            {
                setIfDifferent (engine.audioSetupDevice, DeviceUID());
                setIfDifferent (engine.selectedDevice, DeviceUID());
            }
        }
        else
        {
            setIfDifferent (engine.audioSetupDevice, DeviceUID());

            if (! (isTransmitterKind (kind) && code != 68 && code != 110))
                setIfDifferent (engine.selectedDevice, DeviceUID());
        }
    }

    hideAppSettingsPage();
}

void MainComponent::showMultipleDevicesAlert()
{
    // One at a time: another console arriving while the alert is up says nothing new, and a
    // second box stacked on the first would hold the window until both are dismissed.
    if (auto* shown = multipleDevicesAlert.getComponent())
    {
        shown->toFront (true);
        return;
    }

    // Asynchronous and deleted when dismissed; nothing follows the answer.
    auto* alert = new juce::AlertWindow (juce::translate ("Multiple Devices Detected"),
                                         juce::translate ("Only one Velmaro or Plektra device can be configured at a time."),
                                         juce::MessageBoxIconType::NoIcon, this);
    alert->addButton (juce::translate ("OK"), 0, juce::KeyPress (juce::KeyPress::returnKey));
    multipleDevicesAlert = alert;
    alert->enterModalState (true, nullptr, true);
}

bool MainComponent::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    if (key.getKeyCode() != ' ' || modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown())
        return false;

    auto& player = *engine.player;
    const auto files = player.files.get();
    const auto index = engine.contents->selectedIndex.get();

    if (files.isEmpty() || files[0].isEmpty() || index == -1 || index == -2 || dimmed.get())
        return false;

    if (player.playing.get())
        player.pause();
    else
        player.play();

    return true;
}

void MainComponent::resized()
{
    const auto sidebarWidth = juce::jmin (getWidth(), SidebarPanel::maxWidth);
    const juce::Rectangle<int> pageArea (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());
    sidebar->setBounds (0, 0, sidebarWidth, getHeight());
    rightPanel->setBounds (pageArea);
    popUps.layOut (getLocalBounds(), pageArea);
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
