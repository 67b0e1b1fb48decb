#include "app/MainComponent.h"

#include "app/shell/sidebar/DeviceList.h"
#include "audio/streams/FilePlayer.h"
#include "app/shell/sidebar/SidebarPanel.h"
#include "engine/ApplicationSettings.h"
#include "engine/CorvaneEngine.h"
#include "engine/CorvanePropertyEngine.h"
#include "engine/FirmwareVersionTable.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/DeviceKinds.h"
#include "engine/session/Session.h"
#include "recordings/CorvaneContents.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <algorithm>

namespace
{
    bool isKindIn (juce::int32 kind, std::initializer_list<juce::int32> kinds)
    {
        return std::find (kinds.begin(), kinds.end(), kind) != kinds.end();
    }

    /** Transmitters whose pages are recordings only: no settings container, longer wait. */
    bool isRecordingsTransmitterKind (juce::int32 kind) { return isKindIn (kind, { 6, 11, 12, 14, 16, 21 }); }
    bool isTransmitterKind (juce::int32 kind) { return isKindIn (kind, { 6, 8, 11, 12, 14, 16, 20, 21 }); }
    bool isConsoleProductCode (int code) { return isKindIn (code, { 48, 55, 114, 120, 79, 80, 115, 121, 56, 85 }); }

    template <typename T>
    void setIfDifferent (Property<T>& property, const T& value)
    {
        if (! (property.get() == value))
            property.set (value);
    }
}

MainComponent::MainComponent (CorvaneEngine& e, Session& s, ApplicationSettings& appSettings, OutputDeviceWatcher&,
                              Property<bool>& dimmedFlag, sigslot::signal_st<>&, SyncMultiClient& syncClient,
                              VlSyncTypes::SoundPads&, VlSyncTypes::Shows&, VlSyncTypes::StorageVolumes& storageVolumes,
                              DeviceStateProperties&, Property<juce::Colour>& sidebarColourToSet)
    : engine (e),
      session (s),
      dimmed (dimmedFlag),
      sidebarColour (sidebarColourToSet),
      settings (appSettings),
      propertyEngine (std::make_unique<CorvanePropertyEngine> (syncClient, s, e.selectedDevice, channelSelected))
{
    sidebar = std::make_unique<SidebarPanel> (SidebarSources { session, *engine.hidDevices, *engine.usbWatcher, refreshDevices,
                                                               firmwareUpdateRequested, appUpdateRequired, engine.selectedDevice,
                                                               engine.audioSetupDevice, engine.uiMode, storageVolumes, settings },
                                              sidebarColour);
    setOpaque (true);
    addAndMakeVisible (*sidebar);
    addChildComponent (syncingOverlay);
    addChildComponent (noDevicesOverlay);
    setSize (defaultWidth, defaultHeight);

    // Every change of the set of devices rebuilds the device list.
    auto refresh = [this] { refreshDevices(); };
    connections.emplace_back (session.deviceListChanged.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (session.transmitterRemoved.connect ([refresh] (DeviceUID) { refresh(); }));
    // A device held back for a firmware update fills no slot, but is listed as an update tile.
    connections.emplace_back (session.updateRequired.connect ([refresh] (DeviceUID) { refresh(); }));
    connections.emplace_back (engine.hidDevices->deviceRemoved.connect ([refresh] (int) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceArrived.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (engine.usbWatcher->deviceRemoved.connect ([refresh] (const Usb::Device&) { refresh(); }));
    connections.emplace_back (refreshDevices.connect ([this] { refreshDeviceList(); }));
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

    refreshDeviceList();
}

MainComponent::~MainComponent()
{
    stopTimer();
    syncWatch.disconnect();
    failureWatch.disconnect();
    retryWatch.disconnect();
    connections.clear();
    sidebar.reset();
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

    for (auto entry : entries)
        if (configRequest.get().second && configRequest.get().first.kind == entry.kind)
            applyConfigRequest (entry);
}

void MainComponent::validateSelection (Property<DeviceUID>& key, const std::vector<DeviceUID>& list)
{
    const auto uid = key.get();
    auto keep = false;

    if (uid == localRecordingsUID)
        keep = std::find (list.begin(), list.end(), uid) != list.end();
    else if (std::find (list.begin(), list.end(), uid) != list.end())
        keep = ! isHidDeviceUpdatable (uid.id, *engine.hidDevices);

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
    setIfDifferent (streamerConfigIndex, -1);
}

void MainComponent::onSettingsDeviceChanged (DeviceUID device)
{
    if (device.isDevice())
        engine.contents->selectedIndex.set (-1);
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

        if (isConsoleProductCode (code))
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
    syncingOverlay.setBounds (sidebarWidth, 0, getWidth() - sidebarWidth, getHeight());
    noDevicesOverlay.setBounds (getLocalBounds());
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (getColour (29));
}
