#pragma once

#include "console/calling/SIPNavigation.h"
#include "core/DeviceUID.h"
#include "core/FirmwareVersion.h"
#include "core/Property_Base.h"
#include "model/ConsoleStateRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ApplicationSettings;
class AppSettings;
class ChanConfigPopup;
class AudioSetupOverlay;
class EffectsPopup;
class LicencesTreeDevicePop;
class PlektraInfoPop;
class PresentInfoPopup;
class ResetTreeDevicePop;
class ResetDeviceLockout;
class SIPCallRatingPopup;
class SIPConfigPopup;
class UnrecognizedUSBMicPopup;
class VLZProgressOverlay;
class FactoryResetWindow;
class FillComponent;
class FirmwareUpdateWindow;
class CorvaneUpdateWindow;
class VLDialogPopup;
class ProgressOverlay;
class RecordingsPanel;
class OnboardRecordingsWindow;
class WirelessDiagnosticsWindow;
class HidDevices;
class RightPanel;
class SettingsPage;
class CorvaneEngine;
class CorvanePropertyEngine;
class SidebarPanel;
class OutputDeviceWatcher;
class Session;
class SyncMultiClient;
struct DeviceStateProperties;

namespace VlSyncTypes
{
    class Shows;
    class SoundPads;
    class StorageVolumes;
}

/** The content of the main window: the sidebar and the page area beside it, with the overlays
    and windows that cover them, and the UI state through which they talk. For now it holds
    the sidebar with its device list on the left of the 1200 x 649 area and keeps what the
    page area will be built from. Message thread. */
class MainComponent : public juce::Component,
                      private juce::Timer
{
public:
    /** Covers the whole window while no device is listed. */
    class NoDevicesOverlay : public juce::Component
    {
    public:
        NoDevicesOverlay();
        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> icon;
    };

    /** Covers the right-hand area while the selected device synchronises; a failure text
        turns it into a retry screen. */
    class SyncingOverlay : public juce::Component
    {
    public:
        SyncingOverlay();

        Property<bool> shown { false };
        Property<juce::String> failureText;
        sigslot::signal_st<> retryRequested;

        juce::DrawableButton& getButton() noexcept { return button; }
        juce::Label& getLabel() noexcept { return label; }

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void onShownChanged (bool);
        void onFailureTextChanged (const juce::String&);

        juce::DrawableButton button { "", juce::DrawableButton::ImageOnButtonBackground };
        juce::Label label { "", "" };
        std::vector<sigslot::scoped_connection> connections;
    };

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
    /** The input the channel dialog's calling display shows the level of; not yet bound to the
        console's call channels. */
    SourceState callingInput;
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
    AudioSetupOverlay& getAudioSetupOverlay() noexcept { return *audioSetupOverlay; }
    FirmwareUpdateWindow& getFirmwareUpdateWindow() noexcept { return *firmwareUpdateWindow; }
    FactoryResetWindow& getFactoryResetWindow() noexcept { return *factoryResetWindow; }
    WirelessDiagnosticsWindow& getWirelessDiagnosticsWindow() noexcept { return *wirelessDiagnosticsWindow; }
    OnboardRecordingsWindow& getOnboardRecordingsWindow() noexcept { return *onboardRecordingsWindow; }
    FillComponent& getDimmer() noexcept { return *dimmer; }
    AppSettings& getAppSettingsPage() noexcept { return *appSettingsPage; }
    ChanConfigPopup& getChannelConfigWindow() noexcept { return *channelConfigWindow; }
    EffectsPopup& getEffectsPopup() noexcept { return *effectsPopup; }
    PresentInfoPopup& getPresentInfoPopup() noexcept { return *presentInfoPopup; }
    /** Covers the window while the attached console resets itself; it shows itself. */
    ResetDeviceLockout& getResetLockout() noexcept { return *resetLockout; }
    ResetTreeDevicePop& getResetWarning() noexcept { return *resetWarning; }
    LicencesTreeDevicePop& getNoticesWindow() noexcept { return *noticesWindow; }
    PlektraInfoPop& getPlektraInfo() noexcept { return *plektraInfo; }
    SIPCallRatingPopup& getCallRatingPopup() noexcept { return *callRatingPopup; }
    SIPConfigPopup& getSipConfigPopup() noexcept { return *sipConfigPopup; }
    UnrecognizedUSBMicPopup& getUnrecognizedUsbMicPopup() noexcept { return *unrecognizedUsbMicPopup; }
    VLZProgressOverlay& getVideoProgressOverlay() noexcept { return *videoProgress; }
    VLDialogPopup& getPresetSavePrompt() noexcept { return *presetSavePrompt; }
    VLDialogPopup& getPresetDeleteDialog() noexcept { return *presetDeleteDialog; }
    /** The application update prompt (at start-up, or when a device needs a newer application). */
    VLDialogPopup& getAppUpdatePrompt() noexcept { return *appUpdatePrompt; }
    /** The download box of the application update; null without an application updater. */
    CorvaneUpdateWindow* getAppUpdateWindow() noexcept { return appUpdateWindow.get(); }

    //==============================================================================
    /** The devices manifest from the update server, or "" (blocks for up to about a second). */
    juce::String fetchDevicesManifest();
    /** The prompt, its window, the reference versions of the video consoles, and the prompt
        shown when a newer application is offered. */
    void setUpAppUpdatePrompt();
    /** The prompt for a video console too new for this application. */
    void showAppUpdateRequiredPrompt();
    /** The prompt's buttons. */
    void downloadAppUpdate();
    void skipAppUpdateVersion();
    FirmwareVersion getLatestAppVersion() const noexcept { return latestAppVersion; }

    /** Emits refreshDevices unless the firmware update or factory reset window is busy. */
    void refreshDevicesIfIdle();
    NoDevicesOverlay& getNoDevicesOverlay() noexcept { return noDevicesOverlay; }
    SyncingOverlay& getSyncingOverlay() noexcept { return syncingOverlay; }

    /** Rebuilds the device list: drops selections that may no longer stand, shows the
        no-device overlay while the list is empty and applies a waiting settings request. */
    void refreshDeviceList();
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

    //==============================================================================
    /** The shared progress overlay of long jobs: it dims the window and shows a title, a
        message, a bar and at most one button. */
    ProgressOverlay& getProgressOverlay() noexcept { return *progressOverlay; }
    void openProgressOverlay();
    void closeProgressOverlay();
    /** The pad assigner's start and end: progress with Cancel, then closed, or on failure
        the text of its error code with Close or Dismiss. */
    void onPadAssignStarted (int state);
    void onPadAssignFinished (int state);
    /** The exporter's start and end: progress with Cancel, then the outcome with Close. */
    void onExportStarted (int state);
    void onExportFinished (int state);
    /** A transmitter's storage being cleared. */
    void onRecordingsDeleteStarted (int state);
    void onRecordingsDeleteFinished (int state);
    /** Some of the recordings the user deleted are still there: how many. */
    void onRecordingsDeleteFailed (int count);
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
    void onDeviceSyncChanged (bool synchronised);
    void applyConfigRequest (DeviceUID);
    void onPendingSelectionChanged (DeviceUID);
    /** The routing of the pop-up windows, the application settings page and the busy overlay. */
    void connectWindows();
    /** The calling window's openers and closers. */
    void connectCallingWindow();
    /** The two prompts of the channel processing presets and their answers. */
    void setUpPresetPrompts();
    /** The exporter's and the transmitter formatter's signals to the progress overlay. */
    void connectTaskProgress();
    /** A new selection closes the pop-up windows and the application settings page. */
    void closePopUps();
    /** Through the title bar's toggle, so its next press opens the page again. */
    void hideAppSettingsPage();
    /** Puts a desktop window over the main window, in front, and sets its open flag. */
    void showDesktopWindow (juce::Component& window, Property<bool>& open);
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

    std::unique_ptr<AudioSetupOverlay> audioSetupOverlay;
    /** The audio setup overlay's shown value, read by the Talvo USB pages when pressed. */
    Property<bool>* audioSetupShown = nullptr;
    std::unique_ptr<SidebarPanel> sidebar;
    std::unique_ptr<RightPanel> rightPanel;
    std::unique_ptr<FirmwareUpdateWindow> firmwareUpdateWindow;
    std::unique_ptr<FactoryResetWindow> factoryResetWindow;
    std::unique_ptr<WirelessDiagnosticsWindow> wirelessDiagnosticsWindow;
    std::unique_ptr<FillComponent> dimmer;
    std::unique_ptr<OnboardRecordingsWindow> onboardRecordingsWindow;
    std::unique_ptr<AppSettings> appSettingsPage;
    std::unique_ptr<ChanConfigPopup> channelConfigWindow;
    std::unique_ptr<EffectsPopup> effectsPopup;
    std::unique_ptr<PresentInfoPopup> presentInfoPopup;
    std::unique_ptr<ResetDeviceLockout> resetLockout;
    std::unique_ptr<ResetTreeDevicePop> resetWarning;
    std::unique_ptr<LicencesTreeDevicePop> noticesWindow;
    std::unique_ptr<PlektraInfoPop> plektraInfo;
    std::unique_ptr<SIPConfigPopup> sipConfigPopup;
    std::unique_ptr<UnrecognizedUSBMicPopup> unrecognizedUsbMicPopup;
    std::unique_ptr<SIPCallRatingPopup> callRatingPopup;
    std::unique_ptr<VLZProgressOverlay> videoProgress;
    std::unique_ptr<VLDialogPopup> appUpdatePrompt;
    std::unique_ptr<VLDialogPopup> presetSavePrompt, presetDeleteDialog;
    std::unique_ptr<CorvaneUpdateWindow> appUpdateWindow;
    std::unique_ptr<ProgressOverlay> progressOverlay;
    RecordingsPanel* recordingsPanel = nullptr;
    FirmwareVersion appVersion, latestAppVersion;
    juce::String devicesManifest;
    juce::Component::SafePointer<juce::AlertWindow> multipleDevicesAlert;
    SyncingOverlay syncingOverlay;
    NoDevicesOverlay noDevicesOverlay;
    /** The selected device's synchronisation watch, failure watch and retry. */
    sigslot::scoped_connection syncWatch, failureWatch, retryWatch;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
