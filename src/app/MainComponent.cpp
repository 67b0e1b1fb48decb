#include "app/MainComponent.h"

#include "app/shell/pages/RightPanel.h"
#include "app/shell/pages/SettingsPage.h"
#include "app/shell/sidebar/DeviceList.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "audio/streams/FilePlayer.h"
#include "console/calling/SIPCallRatingPopup.h"
#include "console/calling/SIPConfigPopup.h"
#include "console/pads/EffectsPopup.h"
#include "console/settings/LicencesTreeDevicePop.h"
#include "console/settings/ResetTreeDevicePop.h"
#include "console/ChanConfigPopup.h"
#include "console/VlT2Settings.h"
#include "console/streamer/PlektraInfoPop.h"
#include "console/streamer/PresentInfoPopup.h"
#include "core/DeviceUID.h"
#include "engine/jobs/WirelessJobs.h"
#include "model/SystemAndOutputProperties.h"
#include "model/tables/ConsoleProductIds.h"
#include "recordings/ui/RecordingsPanel.h"
#include "app/windows/FactoryResetWindow.h"
#include "app/windows/OnboardRecordingsWindow.h"
#include "app/shell/update/CorvaneUpdateWindow.h"
#include "ui/toolkit/dialogs/ProgressOverlay.h"
#include "ui/toolkit/dialogs/ResetDeviceLockout.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "updates/GenericFirmwareUpdater.h"
#include "updates/ui/FirmwareUpdateWindow.h"
#include "usbmic/AppSettings.h"
#include "usbmic/ClLumo2Settings.h"
#include "usbmic/KvUsbPlusSettings.h"
#include "usbmic/TalvoUsbSettings.h"
#include "usbmic/UnrecognizedUSBMicPopup.h"
#include "usbmic/YdMicroSettings.h"
#include "usbmic/audiosetup/AudioSetupOverlay.h"
#include "videoconsole/ui/QuenlorSettings.h"
#include "videoconsole/ui/VLZProgressOverlay.h"
#include "wireless/WDravikSettings.h"
#include "wireless/WLumo2Settings.h"
#include "wireless/WPeskaSettings.h"
#include "wireless/WSarnSettings.h"
#include "wireless/WirelessDiagnosticsWindow.h"
#include "wireless/WirelessTxPairing.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/model/ChannelGroups.h"
#include "engine/model/ConsoleWideGroups.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "engine/session/TransmitterSlots.h"
#include "recordings/CorvaneContents.h"
#include "transport/hid/HidDevices.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"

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
      audioSetupOverlay (std::make_unique<AudioSetupOverlay> (s, e.audioSetupDevice)),
      audioSetupShown (&audioSetupOverlay->shown)
{
    sidebar = std::make_unique<SidebarPanel> (SidebarSources { session, *engine.hidDevices, *engine.usbWatcher, refreshDevices,
                                                               firmwareUpdateRequested, appUpdateRequired, engine.selectedDevice,
                                                               engine.audioSetupDevice, engine.uiMode, storageVolumes, settings },
                                              sidebarColour);
    rightPanel = std::make_unique<RightPanel> (session, engine.audioSetupDevice, engine.selectedDevice, engine.uiMode, *engine.contents,
                                               settings,
                                               RightPanelPages { [this] (RightPanel& panel) { return createSettingsPage (panel); },
                                                                 [this] (RightPanel& panel) { return createRecordingsPage (panel); } });
    // The wireless backup and factory-reset jobs belong to the wireless models: none yet.
    firmwareUpdateWindow = std::make_unique<FirmwareUpdateWindow> (session, *engine.hidDevices, *engine.firmwareUpdater, FirmwareUpdateJob {},
                                                                   FirmwareUpdateJob {}, engine.firmwareData);
    factoryResetWindow = std::make_unique<FactoryResetWindow> (*engine.hidDevices, *engine.firmwareUpdater, session);
    wirelessDiagnosticsWindow = std::make_unique<WirelessDiagnosticsWindow> (*engine.hidDevices, session, firmwareUpdateRequested);
    dimmer = std::make_unique<FillComponent> (getColour (0).withAlpha ((juce::uint8) 0x99), FillComponent::rectangle, 0.0f);
    onboardRecordingsWindow = std::make_unique<OnboardRecordingsWindow>();
    appSettingsPage = std::make_unique<AppSettings> (settings, outputWatcher, firmwareUpdateRequested, factoryResetRequested);
    channelConfigWindow = std::make_unique<ChanConfigPopup> (
        syncClient, *engine.hidDevices, engine.selectedDevice, engine.pagesAccessible, channelConfigShowSignal,
        ChannelDialogLinks { engine, *propertyEngine, advancedOffConfirmed, savePresetRequested, presetDeleteConfirmed,
                             advancedOffPrompt, presetDeletePrompt, navigationPage, navigationSection, navigationTab, routingOutput,
                             callingWindowRequested, sipConfigNavigation, callingInput });
    effectsPopup = std::make_unique<EffectsPopup> (effectsIndex, effectsPopupType);
    presentInfoPopup = std::make_unique<PresentInfoPopup> (engine.pagesAccessible, presentationInfoRequested, engine.systemState->presenterSoftware);
    // The request is the attached console's: the lock-out follows whichever console the
    // session's client mirrors, and waits for the console selected when the reset began.
    resetLockout = std::make_unique<ResetDeviceLockout> (&session, &engine.selectedDevice, engine.systemUpdate->updateResetDeviceRequested);
    resetWarning = std::make_unique<ResetTreeDevicePop>();
    noticesWindow = std::make_unique<LicencesTreeDevicePop>();
    plektraInfo = std::make_unique<PlektraInfoPop>();
    sipConfigPopup = std::make_unique<SIPConfigPopup> (&syncClient, sipConfigNavigation, sipConfigIndex, channelConfigRequested, engine.uiMode,
                                                       configTab, configButton, engine.selectedDevice, *engine.hidDevices);
    // The notice follows the attached console's tree; while shown it takes the shared flag
    // that the other pop-ups also clear.
    unrecognizedUsbMicPopup = std::make_unique<UnrecognizedUSBMicPopup> (syncClient, &engine.pagesAccessible);
    callRatingPopup = std::make_unique<SIPCallRatingPopup>();
    videoProgress = std::make_unique<VLZProgressOverlay>();
    progressOverlay = std::make_unique<ProgressOverlay>();

    setOpaque (true);
    addAndMakeVisible (*sidebar);
    addAndMakeVisible (*rightPanel);
    addChildComponent (noDevicesOverlay);
    addChildComponent (*appSettingsPage);
    addChildComponent (*dimmer);
    addChildComponent (*channelConfigWindow);
    addChildComponent (*presentInfoPopup);
    addChildComponent (*audioSetupOverlay);
    addChildComponent (*resetLockout);
    addChildComponent (*resetWarning);
    addChildComponent (*noticesWindow);
    addChildComponent (*plektraInfo);
    addChildComponent (*sipConfigPopup);
    addChildComponent (*unrecognizedUsbMicPopup);
    addChildComponent (*callRatingPopup);
    addChildComponent (*effectsPopup);
    addChildComponent (*progressOverlay);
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
    connections.emplace_back (firmwareUpdateWindow->busy.changed.connect ([refresh] (bool) { refresh(); }));
    connections.emplace_back (factoryResetWindow->isBusy.changed.connect ([refresh] (bool) { refresh(); }));
    connections.emplace_back (refreshDevices.connect ([this] { refreshDeviceList(); }));
    // The calling display's level is the gain of the input the console's selected channel
    // carries, a call channel while it shows a call: the property engine keeps its current
    // input bound to that source of the console.
    bindProperties (propertyEngine->currentChannelProperties.inputDigitalGain, callingInput.inputDigitalGain, &connections);

    // The windows over the main window dim it; the reset and diagnostics windows also keep
    // arriving devices out of the session while they work on the devices themselves.
    connections.emplace_back (firmwareUpdateRequested.connect ([this] { firmwareUpdateWindow->show (*this); }));
    connections.emplace_back (wirelessDiagnosticsRequested.connect (
        [this] { showDesktopWindow (*wirelessDiagnosticsWindow, wirelessDiagnosticsWindow->isOpen); }));
    connections.emplace_back (factoryResetRequested.connect ([this] { factoryResetWindow->show (*this); }));
    connections.emplace_back (firmwareUpdateWindow->open.changed.connect ([this] (bool open) { dimmed.set (open); }));
    connections.emplace_back (onboardRecordingsWindow->isOpen.changed.connect ([this] (bool open) { dimmed.set (open); }));

    for (auto* open : { &factoryResetWindow->isOpen, &wirelessDiagnosticsWindow->isOpen })
    {
        connections.emplace_back (open->changed.connect ([this] (bool isOpen) {
            dimmed.set (isOpen);
            session.deviceIntakePaused.set (isOpen);
        }));
    }

    connections.emplace_back (dimmed.changed.connect ([this] (bool b) { dimmer->setVisible (b); }));
    connectWindows();
    connectTaskProgress();
    setUpPresetPrompts();
    dimmer->setVisible (dimmed.get());
    connections.emplace_back (settings.localContentsPath.changed.connect ([this] (const juce::String&) { refreshDeviceList(); }));
    connections.emplace_back (engine.selectedDevice.changed.connect ([this] (DeviceUID d) { onSelectedDeviceChanged (d); }));
    connections.emplace_back (engine.audioSetupDevice.changed.connect ([this] (DeviceUID d) { onSettingsDeviceChanged (d); }));
    connections.emplace_back (engine.backRequested.connect ([this] { goBack(); }));
    connections.emplace_back (session.multipleConsolesConnected.connect (
        [this] {
            juce::Timer::callAfterDelay (10, [safe = juce::Component::SafePointer<MainComponent> (this)] {
                if (safe != nullptr)
                    safe->showMultipleDevicesAlert();
            });
        }));
    connections.emplace_back (pendingSelection.changed.connect ([this] (DeviceUID d) { onPendingSelectionChanged (d); }));
    connections.emplace_back (appUpdateRequired.connect ([this] { showAppUpdateRequiredPrompt(); }));

    setUpAppUpdatePrompt();
    // Above the prompts: the synchronising overlay, then the busy overlay on top of all.
    addChildComponent (syncingOverlay);
    addChildComponent (*videoProgress);
    resized();
    refreshDeviceList();
}

MainComponent::~MainComponent()
{
    stopTimer();
    syncWatch.disconnect();
    failureWatch.disconnect();
    retryWatch.disconnect();
    connections.clear();
    removeAllChildren();
    appUpdateWindow.reset();
    appUpdatePrompt.reset();
    presetSavePrompt.reset();
    presetDeleteDialog.reset();
    progressOverlay.reset();
    videoProgress.reset();
    callRatingPopup.reset();
    unrecognizedUsbMicPopup.reset();
    sipConfigPopup.reset();
    plektraInfo.reset();
    noticesWindow.reset();
    resetWarning.reset();
    resetLockout.reset();
    presentInfoPopup.reset();
    effectsPopup.reset();
    appSettingsPage.reset();
    channelConfigWindow.reset();
    onboardRecordingsWindow.reset();
    dimmer.reset();
    wirelessDiagnosticsWindow.reset();
    factoryResetWindow.reset();
    firmwareUpdateWindow.reset();
    rightPanel.reset();
    sidebar.reset();
    audioSetupOverlay.reset();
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
    auto& formatter = *engine.wirelessDiskFormatter;
    SettingsModelPages pages;

    pages.ydMicro = modelPage (std::make_unique<YdMicroSettings> (session), &YdMicroSettings::deviceUid);

    auto console = std::make_unique<VlT2Settings> (
        engine, session, syncClient,
        ConsolePageLinks { channelConfigRequested, channelConfigShowSignal, panel.clearSelection, configTab, configButton,
                           streamerConfigIndex, effectsIndex, effectsPopupType, presentationInfoRequested, resetInfoRequested,
                           plektraInfoRequested, configRequest, mixType, noticesRequested });
    pages.vlT2Shown = &console->isShown;
    pages.vlT2.component = std::move (console);

    pages.clLumo2 = modelPage (std::make_unique<ClLumo2Settings> (session), &ClLumo2Settings::deviceUid);

    auto kvUsbPlus = std::make_unique<KvUsbPlusSettings> (session);
    pages.kvUsbPlusSaveRequested = &kvUsbPlus->saveRequested;
    pages.kvUsbPlusSettingsChanged = &kvUsbPlus->settingsChanged;
    pages.kvUsbPlus = modelPage (std::move (kvUsbPlus), &KvUsbPlusSettings::deviceUid);

    pages.wLumo2 = modelPage (std::make_unique<WLumo2Settings> (session, wirelessDiagnosticsRequested, pendingSelection, formatter,
                                                                engine.pagesAccessible),
                              &WLumo2Settings::deviceUid);
    pages.wPeska = modelPage (std::make_unique<WPeskaSettings> (session, wirelessDiagnosticsRequested, pendingSelection, engine.pagesAccessible),
                              &WPeskaSettings::deviceUid);
    pages.wDravik = modelPage (std::make_unique<WDravikSettings> (session, wirelessDiagnosticsRequested, pendingSelection, formatter,
                                                                  engine.pagesAccessible),
                               &WDravikSettings::deviceUid);
    pages.wSarn = modelPage (std::make_unique<WSarnSettings> (session, wirelessDiagnosticsRequested, pendingSelection, formatter,
                                                              engine.pagesAccessible),
                             &WSarnSettings::deviceUid);
    pages.txPairing1 = modelPage (std::make_unique<WirelessTxPairing> (session, 0), &WirelessTxPairing::receiverUid);
    pages.txPairing2 = modelPage (std::make_unique<WirelessTxPairing> (session, 1), &WirelessTxPairing::receiverUid);

    pages.talvoUsb.component = std::make_unique<TalvoUsbSettings> (audioSetupShown, "Talvo USB",
                                                                   VelmaroResources::createDrawable ("usbmic/talvo-product.svg"));
    pages.kv1FifthGen.component = std::make_unique<TalvoUsbSettings> (audioSetupShown, "KV1 5th Gen",
                                                                      VelmaroResources::createDrawable ("usbmic/kv1-product.svg"));
    pages.quenlor = modelPage (std::make_unique<QuenlorSettings> (session, videoUiMode, engine.busyText, settings, noticesRequested),
                               &QuenlorSettings::deviceUid);

    return std::make_unique<SettingsPage> (session, *engine.hidDevices, engine.firmwareData, firmwareUpdateRequested, std::move (pages));
}

std::unique_ptr<juce::Component> MainComponent::createRecordingsPage (RightPanel& panel)
{
    auto page = std::make_unique<RecordingsPanel> (session, engine.selectedDevice, *engine.hidDevices, *engine.player, *engine.formats,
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

    noDevicesOverlay.setVisible (entries.empty());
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

void MainComponent::connectWindows()
{
    connections.emplace_back (engine.appSettingsVisible.changed.connect ([this] (bool b) { appSettingsPage->setVisible (b); }));
    appSettingsPage->setVisible (engine.appSettingsVisible.get());

    connections.emplace_back (engine.busyText.changed.connect ([this] (const juce::String& text) {
        videoProgress->message.set (text);
        videoProgress->secondState.set (false);
        videoProgress->progress.set (-1.0f);
        videoProgress->shown.set (text.isNotEmpty());

        if (videoProgress->isVisible())
            videoProgress->toFront (false);
    }));

    // 6 is no effect: the window opens for any other and closes for it, never twice.
    connections.emplace_back (effectsPopupType.changed.connect ([this] (int type) {
        if (effectsPopup->isVisible() && type == 6)
            effectsPopup->showSignal (false);
        else if (! effectsPopup->isVisible() && type != 6)
            effectsPopup->showSignal (true);
    }));
    connections.emplace_back (effectsPopup->showSignal.connect ([this] (bool shown) { engine.pagesAccessible.set (! shown); }));

    connections.emplace_back (presentationInfoRequested.connect ([this] (bool b) { presentInfoPopup->visibilityRequest (b); }));
    connections.emplace_back (resetInfoRequested.connect ([this] (bool b) { resetWarning->showSignal (b); }));
    connections.emplace_back (plektraInfoRequested.connect ([this] (bool b) { plektraInfo->showSignal (b); }));
    connections.emplace_back (noticesRequested.changed.connect ([this] (unsigned char list) {
        if (list != 1 && list != 2)
            return;

        noticesWindow->selectDocument (list == 2);
        noticesWindow->showSignal (true);
    }));
    connections.emplace_back (callRatingCloseRequested.connect ([this] (bool b) { callRatingPopup->closeSignal (b); }));
    connections.emplace_back (callRatingPopup->closeSignal.connect ([this] (bool) { channelConfigShowSignal (false); }));

    // The microphone notice takes the channel window's place while it is up; dismissed, it
    // gives the window back if the notice covered it and the console still has a channel
    // selected. A window that was closed stays closed: a console always reports a channel.
    connections.emplace_back (unrecognizedUsbMicPopup->showRequest.connect ([this, covered = std::make_shared<bool> (false)] (bool shown) {
        if (shown)
        {
            *covered = *covered || channelConfigWindow->isVisible();

            if (channelConfigWindow->isVisible())
                channelConfigShowSignal (false);

            // The channel window gave the pages back as it closed; the notice still holds them.
            setIfDifferent (engine.pagesAccessible, false);
            return;
        }

        const auto giveBack = std::exchange (*covered, false);

        if (const auto& current = propertyEngine->currentChannel;
            giveBack && current != nullptr && current->systemChannelSelected.getValue() >= 0)
            channelConfigShowSignal (true);
    }));

    // A channel strip's gear: the console selects that channel, and its window opens.
    connections.emplace_back (channelConfigRequested.connect ([this] (int channel) {
        if (auto& current = propertyEngine->currentChannel; current != nullptr && current->systemChannelSelected.getValue() != channel)
            current->systemChannelSelected.setValue (channel);

        channelConfigShowSignal (true);
    }));

    // The channel and calling windows belong to the audio setup page (mode 1): any other page
    // closes them.
    connections.emplace_back (engine.uiMode.changed.connect ([this] (VLT2UIMode mode) {
        if ((int) mode == 1)
            return;

        if (channelConfigWindow->isVisible())
            channelConfigShowSignal (false);

        if (sipConfigPopup->isVisible())
            sipConfigPopup->visibilityRequest (false);
    }));

    connectCallingWindow();
}

void MainComponent::connectCallingWindow()
{
    connections.emplace_back (callingWindowRequested.connect ([this] (bool visible) { sipConfigPopup->visibilityRequest (visible); }));
    connections.emplace_back (sipConfigPopup->visibilityRequest.connect ([this] (bool visible) {
        channelConfigShowSignal (false);
        sipConfigPopup->setVisible (visible);
    }));

    // A call coming in opens the calling window on top of the page it was left at, or on its
    // home page; a notice that was waiting when the console attached opens it the same way.
    connections.emplace_back (propertyEngine->incomingCallDetails.changed.connect ([this] (const juce::String& notice) {
        if (notice.isEmpty())
            return;

        channelConfigShowSignal (false);
        auto pages = sipConfigNavigation.get();

        if (pages.empty())
            pages.push_back (SIPUtils::SIPConfigNav::Home);

        pages.push_back (SIPUtils::SIPConfigNav::IncomingCall);
        sipConfigNavigation.set (pages);
        sipConfigPopup->visibilityRequest (true);
    }));
}

void MainComponent::refreshDevicesIfIdle()
{
    if (! firmwareUpdateWindow->busy.get() && ! factoryResetWindow->isBusy.get())
        refreshDevices();
}

void MainComponent::showDesktopWindow (juce::Component& window, Property<bool>& open)
{
    if (! (window.isOnDesktop() && window.isVisible()))
    {
        window.addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        window.setAlwaysOnTop (true);
        window.setCentrePosition (getScreenBounds().getCentre());
        window.setVisible (true);
    }

    window.toFront (true);
    open.set (true);
}

bool MainComponent::isTransmitterUpdateWaiting (DeviceUID receiver) const
{
    // A receiver whose transmitter needs newer firmware is listed as an update tile instead.
    return isReceiverKind (receiver.kind)
        && (session.getTransmitters().isTransmitterUpdateAvailable ({ receiver.id, DeviceKind::firstTransmitterThroughReceiver })
            || session.getTransmitters().isTransmitterUpdateAvailable ({ receiver.id, DeviceKind::secondTransmitterThroughReceiver }));
}

void MainComponent::validateSelection (Property<DeviceUID>& key, const std::vector<DeviceUID>& list)
{
    const auto uid = key.get();
    auto keep = false;

    if (uid == localRecordingsUID)
        keep = std::find (list.begin(), list.end(), uid) != list.end();
    else if (std::find (list.begin(), list.end(), uid) != list.end())
        keep = ! isHidDeviceUpdatable (uid.id, *engine.hidDevices) && ! isTransmitterUpdateWaiting (uid);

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
    syncWatch.disconnect();
    failureWatch.disconnect();
    retryWatch.disconnect();
    syncingOverlay.shown.set (false);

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
        {
            syncWatch = state.treeReady.changed.connect ([this] (bool ready) { onDeviceSyncChanged (ready); });
            onDeviceSyncChanged (state.treeReady.get());
        }
    }

    const auto settingsKey = (isRecordingsTransmitterKind (selected.kind) || selected == localRecordingsUID || selected.kind == 4)
                               ? DeviceUID()
                               : selected;
    setIfDifferent (engine.audioSetupDevice, settingsKey);
    engine.contents->selectedIndex.set (-1);
    closePopUps();
    setIfDifferent (streamerConfigIndex, -1);
}

void MainComponent::closePopUps()
{
    // Each only when open: closing a closed window would also give the pages back their
    // keyboard and mouse while another pop-up still holds them.
    if (effectsPopup->isVisible())
        effectsPopup->showSignal (false);

    for (auto* prompt : { appUpdatePrompt.get(), presetSavePrompt.get(), presetDeleteDialog.get() })
        if (prompt != nullptr && prompt->isVisible())
            prompt->visibilityRequest (false);

    if (channelConfigWindow->isVisible())
        channelConfigShowSignal (false);

    if (sipConfigPopup->isVisible())
        sipConfigPopup->visibilityRequest (false);

    if (callRatingPopup->isVisible())
        callRatingPopup->closeSignal (false);

    hideAppSettingsPage();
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
    failureWatch = video.oscDisconnected.connect ([this] (const juce::String& text) { syncingOverlay.failureText.set (text); });
    retryWatch = syncingOverlay.retryRequested.connect ([this, uid] {
        if (syncingOverlay.failureText.get().isNotEmpty())
            syncingOverlay.failureText.set ({});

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

    setIfDifferent (audioSetupOverlay->shown, false);
    hideAppSettingsPage();
}

void MainComponent::onDeviceSyncChanged (bool synchronised)
{
    syncingOverlay.shown.set (! synchronised);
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
    sidebar->setBounds (0, 0, sidebarWidth, getHeight());
    rightPanel->setBounds (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());
    audioSetupOverlay->setBounds (getLocalBounds());
    dimmer->setBounds (getLocalBounds());

    for (auto* full : std::initializer_list<juce::Component*> { channelConfigWindow.get(), effectsPopup.get(), presentInfoPopup.get(),
                                                                resetLockout.get(), resetWarning.get(), noticesWindow.get(), plektraInfo.get(),
                                                                videoProgress.get(), progressOverlay.get() })
        full->setBounds (getLocalBounds());

    for (auto* right : std::initializer_list<juce::Component*> { appSettingsPage.get(), sipConfigPopup.get(), unrecognizedUsbMicPopup.get(),
                                                                 callRatingPopup.get() })
        right->setBounds (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());
    syncingOverlay.setBounds (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());
    noDevicesOverlay.setBounds (getLocalBounds());
    if (appUpdatePrompt != nullptr)
        appUpdatePrompt->setBounds (getLocalBounds());

    // The preset prompts cover the page area; they are built after the first layout.
    for (auto* prompt : { presetSavePrompt.get(), presetDeleteDialog.get() })
        if (prompt != nullptr)
            prompt->setBounds (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());

    if (appUpdateWindow != nullptr)
        appUpdateWindow->setBounds (getLocalBounds());
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
