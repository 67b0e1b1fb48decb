#pragma once

#include "app/shell/PopUpHost.h"
#include "console/calling/SIPNavigation.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ApplicationSettings;
class AppUpdateFlow;
class ConsoleSyncWatch;
class CorvaneEngine;
class CorvanePropertyEngine;
class OutputDeviceWatcher;
class RecordingsPanel;
class RightPanel;
class Session;
class SettingsPage;
class SidebarPanel;
class SyncMultiClient;
class TaskProgress;
struct DeviceStateProperties;
struct SourceState;

namespace VlSyncTypes
{
    class Shows;
    class SoundPads;
    class StorageVolumes;
}

/** The content of the main window: the sidebar and the page area beside it, and the UI state
    through which the pages and the windows over them talk. It lays them out and wires them;
    the pop-ups, prompts and overlays that cover them belong to its pop-up host, the
    application's own update to its update flow. Message thread. */
class MainComponent : public juce::Component,
                      private juce::Timer
{
public:
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 649;

    /** The model groups are the engine's, handed on to the page area unchanged. */
    MainComponent (CorvaneEngine& engine, Session& session, ApplicationSettings& settings,
                   OutputDeviceWatcher& outputWatcher, Property<bool>& dimmed, sigslot::signal_st<>& restartSignal,
                   SyncMultiClient& syncClient, VlSyncTypes::SoundPads& soundPads, VlSyncTypes::Shows& shows,
                   VlSyncTypes::StorageVolumes& storageVolumes, DeviceStateProperties& deviceState,
                   Property<juce::Colour>& sidebarColour);
    ~MainComponent() override;

    //==============================================================================
    /** The set of devices may have changed: the sidebar rebuilds its list. */
    sigslot::signal_st<> refreshDevices;
    /** An update tile asks for a device's firmware update. */
    sigslot::signal_st<> firmwareUpdateRequested;
    /** An update tile asks for the application's update (a video console too new for it). */
    sigslot::signal_st<> appUpdateRequired;
    /** The application settings page asks for the factory reset window. */
    sigslot::signal_st<> factoryResetRequested;
    /** A wireless page asks for the diagnostics window. */
    sigslot::signal_st<> wirelessDiagnosticsRequested;
    /** A channel strip asks for the channel configuration window of its channel. */
    sigslot::signal_st<int> channelConfigRequested;
    /** Shows (true) or hides the channel configuration window. */
    sigslot::signal_st<bool> channelConfigShowSignal;
    /** 1 or 2 opens the notices window on that list. */
    Property<unsigned char> noticesRequested { 0 };
    /** The pad effect the effects window edits; 6 (none) keeps the window closed. */
    Property<int> effectsPopupType { 6 };
    Property<int> effectsIndex { -1 };
    /** Show (true) or hide the presentation, factory-reset warning and streamer info windows. */
    sigslot::signal_st<bool> presentationInfoRequested, resetInfoRequested, plektraInfoRequested;
    /** The mix the channel configuration window edits. */
    Property<int> mixType { 0 };
    /** The preset prompts' answers, acted on by the channel configuration window. */
    sigslot::signal_st<> advancedOffConfirmed, savePresetRequested, presetDeleteConfirmed;
    /** Shows (true) or hides the prompt before advanced processing is left ("Clear", "Save
        Preset", "Cancel"); the main and compact consoles only. */
    sigslot::signal_st<bool> advancedOffPrompt;
    /** Shows (true) or hides the confirmation before a channel preset is deleted. */
    sigslot::signal_st<bool> presetDeletePrompt;
    /** Where the routing shortcut of a source block leads: the device configuration's routing
        page of one output. */
    Property<int> navigationPage { 0 };
    Property<int> navigationSection { 0 };
    Property<int> navigationTab { 0 };
    Property<int> routingOutput { -1 };
    /** Shows (true) or hides the calling window. */
    sigslot::signal_st<bool> callingWindowRequested;
    /** Closes the call-rating window (the value is not read). */
    sigslot::signal_st<bool> callRatingCloseRequested;

    /** A device expected to appear soon, selected once listed (null for none). */
    Property<DeviceUID> pendingSelection;
    Property<juce::int64> selectionRequestTime { 0 };
    /** A page asks for the settings of the first listed device of the key's kind. */
    Property<std::pair<DeviceUID, bool>> configRequest { { DeviceUID(), false } };
    Property<int> configTab { 0 };
    Property<int> configButton { 0 };
    Property<int> videoUiMode { 0 };
    /** The calling window's page stack and the call slot its call flow acts on (-1 none). */
    SIPUtils::SIPConfigNavigation sipConfigNavigation;
    Property<int> sipConfigIndex { -1 };
    Property<int> streamerConfigIndex { -1 };

    /** The wall clock of the pending selection, in milliseconds; tests replace it. */
    std::function<juce::int64()> wallClock = [] { return juce::Time::currentTimeMillis(); };

    SidebarPanel& getSidebar() noexcept { return *sidebar; }
    RightPanel& getRightPanel() noexcept { return *rightPanel; }
    /** The pop-up windows, prompts and overlays over this component, and the windows it
        opens on the desktop: each found by its type. */
    PopUpHost& getPopUps() noexcept { return popUps; }
    /** The application update prompt (at start-up, or when a device needs a newer
        application) and its download window. */
    AppUpdateFlow& getAppUpdate() noexcept { return *appUpdate; }
    /** The shared progress overlay of long jobs. */
    TaskProgress& getTaskProgress() noexcept { return *taskProgress; }

    //==============================================================================
    /** Emits refreshDevices unless the firmware update or factory reset window is busy. */
    void refreshDevicesIfIdle();

    /** Rebuilds the device list: drops selections that may no longer stand, shows the
        no-device overlay while the list is empty and applies a waiting settings request. */
    void refreshDeviceList();
    /** Tells, in the right-hand area, why a list of devices that all wait for their firmware offers nothing to choose. */
    void showHeldBackNotice (const std::vector<DeviceUID>& entries);
    /** Clears the key when its device is no longer listed or now needs a firmware update. */
    void validateSelection (Property<DeviceUID>& key, const std::vector<DeviceUID>& list);
    /** A receiver one of whose transmitters needs a firmware update. */
    bool isTransmitterUpdateWaiting (DeviceUID receiver) const;
    /** The title bar's Back. */
    void goBack();
    /** Runs one tick of the pending selection (the timer's work). */
    void timerCallback() override;

    /** Tells the user that only one console is configured at a time (no answer needed). */
    void showMultipleDevicesAlert();
    /** The alert while it is shown. */
    juce::AlertWindow* getMultipleDevicesAlert() const noexcept { return multipleDevicesAlert.getComponent(); }

    /** The recordings page, once the right-hand area has built it. */
    RecordingsPanel* getRecordingsPanel() noexcept { return recordingsPanel; }

    /** Space toggles the recordings player while exactly one recording is selected. */
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Emitted with the channel index whenever the selected console selects a channel. */
    sigslot::signal_st<int> channelSelected;

    /** The selected console's current channel and calling model, for the pages. */
    CorvanePropertyEngine& getPropertyEngine() noexcept { return *propertyEngine; }

private:
    void onSelectedDeviceChanged (DeviceUID);
    /** Opens the selected video console's link and watches it; closes the others'. */
    void watchVideoConsole (DeviceUID, bool selected);
    void onSettingsDeviceChanged (DeviceUID);
    /** Shows the selected transmitter's storage while its recordings are shown (the kinds that
        wait for that), or keeps it back for its settings. */
    void followTransmitterStorage();
    /** The selected transmitter (or the last one, when it left and nothing was selected
        since) became this storage volume: the volume is selected. */
    void followIntoStorage (DeviceUID transmitter, DeviceUID volume);
    /** The last device selected, kept when the selection is emptied. */
    DeviceUID lastSelectedDevice;
    void onDeviceSyncChanged (bool synchronised);
    void applyConfigRequest (DeviceUID);
    void onPendingSelectionChanged (DeviceUID);
    /** Registers the pop-ups, prompts and overlays with the host, bottom first, and the
        windows this component opens on the desktop. */
    void addPopUps (OutputDeviceWatcher&);
    /** The routing of the pop-up windows, the application settings page and the busy overlay. */
    void connectWindows();
    /** The calling window's openers and closers. */
    void connectCallingWindow();
    /** Through the title bar's toggle, so its next press opens the page again. */
    void hideAppSettingsPage();
    /** The right-hand area's pages, built here because they sit above the shell. */
    std::unique_ptr<SettingsPage> createSettingsPage (RightPanel&);
    std::unique_ptr<juce::Component> createRecordingsPage (RightPanel&);

    CorvaneEngine& engine;
    Session& session;
    Property<bool>& dimmed;
    Property<juce::Colour>& sidebarColour;
    ApplicationSettings& settings;
    SyncMultiClient& syncClient;
    std::unique_ptr<CorvanePropertyEngine> propertyEngine;

public:
    /** The input the channel dialog's calling display shows the level of: the property
        engine's record of the current channel's input itself, after the engine it is part of. */
    SourceState& callingInput;

private:
    /** The audio setup overlay's shown value, read by the Talvo USB pages when pressed. */
    Property<bool>* audioSetupShown = nullptr;
    std::unique_ptr<SidebarPanel> sidebar;
    std::unique_ptr<RightPanel> rightPanel;
    // After the pages: the pop-ups go first.
    PopUpHost popUps;
    std::unique_ptr<TaskProgress> taskProgress;
    std::unique_ptr<AppUpdateFlow> appUpdate;
    /** Ends the selected console's synchronising overlay: in its pages, or in a message. */
    std::unique_ptr<ConsoleSyncWatch> consoleSyncWatch;
    RecordingsPanel* recordingsPanel = nullptr;
    juce::Component::SafePointer<juce::AlertWindow> multipleDevicesAlert;
    /** The selected device's synchronisation watch, failure watch and retry. */
    sigslot::scoped_connection syncWatch, failureWatch, retryWatch;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
