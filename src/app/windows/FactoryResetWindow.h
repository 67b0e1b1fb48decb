#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "transport/hid/HidDeviceInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class GenericFirmwareUpdater;
class HidDevices;
class Session;
class WLumo2FactoryResetter;

/** Walks the user through erasing one USB device: everything else unplugged, the one device
    plugged in and shown, asked twice; then the firmware updater flashes it whole, a wireless
    unit is handed on to the wireless reset, and a USB microphone is awaited back and given
    its factory settings in its session record. Message thread. */
class FactoryResetComponent : public juce::Component,
                              public juce::Button::Listener,
                              private juce::Timer
{
public:
    enum State : int
    {
        unplugAll = 0,
        connectDevice = 1,
        offerReset = 2,
        confirmReset = 3,
        updatingFirmware = 4,
        resettingWireless = 5,
        failed = 6,
        complete = 7
    };

    static constexpr int defaultWidth = 445;
    static constexpr int defaultHeight = 139;
    /** How long a USB microphone may take to come back after its update. */
    static constexpr int microphoneWaitMs = 15000;
    static constexpr int microphonePollMs = 100;

    /** Everything outlives the component. */
    FactoryResetComponent (HidDevices& devices, WLumo2FactoryResetter& resetter, GenericFirmwareUpdater& updater, Session& session,
                           Property<bool>& busy);
    ~FactoryResetComponent() override;

    Property<State> state { connectDevice };
    sigslot::signal_st<> closeRequested;

    /** The devices that count: every id but the maker's hubs. */
    int countDevices() const;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getSureButton() noexcept { return sureButton; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }
    juce::TextButton& getDoneButton() noexcept { return doneButton; }
    const juce::Label& getTitleLabel() const noexcept { return titleLabel; }
    const juce::Label& getProgressTitleLabel() const noexcept { return progressTitle; }
    const juce::TextEditor& getMessage() const noexcept { return message; }
    const juce::Label& getDeviceNameLabel() const noexcept { return deviceName; }
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }
    const juce::Label& getStatusLabel() const noexcept { return statusLabel; }
    double getProgress() const noexcept { return progressValue; }

private:
    struct FoundDevice
    {
        int id = -1;
        HidDeviceInfo info;
    };

    std::optional<FoundDevice> findDevice() const;
    void stateChanged (State t);
    void devicesChanged();
    void startReset();
    void updaterFinished (int updaterState);
    void resetJobFinished (int jobState);
    void timerCallback() override;
    /** The microphone's factory values, written into its session record. */
    void writeMicrophoneDefaults (juce::int32 kind);
    /** The model of the microphone back from its update has stored its first read. */
    void microphoneModelSettled (DeviceUID device);
    void finishMicrophoneReset();
    void updatePicture();

    HidDevices& devices;
    WLumo2FactoryResetter& resetter;
    GenericFirmwareUpdater& updater;
    Session& session;
    Property<bool>& isBusy;

    juce::Component dialogPage;
    juce::Label titleLabel;
    juce::TextEditor message;
    juce::Label deviceName;
    juce::Label versionLabel;
    juce::TextButton cancelButton, sureButton, resetButton, doneButton;

    juce::Component progressPage;
    juce::Label progressTitle;
    juce::Label progressMessage;
    double progressValue = 0.0;
    juce::ProgressBar progressBar { progressValue };
    juce::Label statusLabel;

    std::unique_ptr<juce::Drawable> picture;

    DeviceUID resetDevice;
    std::optional<HidDeviceInfo> resetDeviceInfo;
    /** This window started the wireless reset job's present run. */
    bool jobIsOurs = false;
    juce::uint32 microphoneWaitStart = 0;
    /** The microphone is back and its model's first read is awaited. */
    bool waitingForMicrophoneModel = false;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection addedConnection, removedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryResetComponent)
};

/** The factory reset's small borderless window on the desktop. Built once by the main
    component, which dims the main window and keeps arrivals out of the session while it is
    open; each show starts the flow again. */
class FactoryResetWindow : public juce::DocumentWindow
{
public:
    static constexpr int titleBarHeight = 21;

    FactoryResetWindow (HidDevices& devices, WLumo2FactoryResetter& resetter, GenericFirmwareUpdater& updater, Session& session);
    ~FactoryResetWindow() override;

    /** True while the window is shown. */
    Property<bool> isOpen { false };
    /** True while a reset runs. */
    Property<bool> isBusy { false };

    /** Starts the flow (unless a reset runs) and puts the window over the given component,
        in front. */
    void show (juce::Component& centreOn);
    /** Takes the window off the desktop. */
    void close();

    /** A reset under way cannot be abandoned; the window's own buttons close it. */
    void closeButtonPressed() override {}
    int getDesktopWindowStyleFlags() const override;

    FactoryResetComponent& getContent() noexcept { return *content; }

private:
    std::unique_ptr<FactoryResetComponent> content;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryResetWindow)
};
