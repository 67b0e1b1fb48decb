#pragma once

#include "app/firmware/FirmwareUpdateComponent.h"
#include "core/FirmwareVersion.h"

#include <memory>

class HidDeviceHandle;
class HidRequestThread;

/** A green disc with a white check mark: the device is up to date. */
class Tick : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};

/** One device of the update window: its picture, name and versions, and on the right a
    check mark, the buttons that ask for an update, or a progress bar. A passive view of the
    observables the window sets; its buttons only emit the row's key. Message thread. */
class FirmwareUpdateComponent::Item : public juce::Component
{
public:
    /** checkState: 0 no battery check, 1 checking the battery, 2 checked. indent moves the
        picture and texts right (45 for a transmitter behind its receiver). */
    Item (DeviceUID uid, juce::String serialNumber, std::unique_ptr<juce::Drawable> picture, int checkState, bool updatable, int indent);
    ~Item() override;

    Property<juce::String> displayName;
    Property<FirmwareVersion> currentVersion { FirmwareVersion { 255, 255, 255 } };
    Property<FirmwareVersion> latestVersion { FirmwareVersion { 255, 255, 255 } };
    /** Which part is being flashed, over the progress bar. */
    Property<juce::String> statusText;
    Property<bool> batteryLow { false };
    Property<bool> failed { false };
    /** Why the failed update failed, as its updater put it; shown after "Could Not Update". */
    Property<juce::String> failureReason;
    Property<bool> backupFailed { false };
    /** The update erases the device's recordings (a factory reset follows it). */
    Property<bool> needsReset { false };
    Property<bool> updateAvailable { false };
    /** Why a needed update cannot start (nothing to install): shown, in short, where the
        buttons would be, whole as the row's help text; the row then offers no update. */
    Property<juce::String> cannotUpdateText;

    /** The window may start this row's update when one is wanted: the device is there, not
        being checked, not low, not erased by it, and there is something to install. */
    bool canStartUpdate() const;
    /** A job works on this device now. */
    Property<bool> active { false };
    Property<bool> connected { false };
    /** A transmitter that its receiver updates. */
    Property<bool> viaReceiver { false };
    Property<bool> canBackup { false };
    /** 0 to 1; -1 shows an indeterminate bar. */
    Property<float> progress { 0.0f };
    /** Some job runs in the window: the buttons are disabled. */
    Property<bool> busy { false };

    sigslot::signal_st<DeviceUID> updateRequested;
    sigslot::signal_st<DeviceUID> eraseAndUpdateRequested;
    sigslot::signal_st<DeviceUID> backupAndUpdateRequested;

    /** The window moves it when the device comes back under another id. */
    DeviceUID uid;
    const juce::String serialNumber;

    /** Which controls show, from the flags. */
    void updateControls();
    /** The version texts of the second line, then updateControls. */
    void updateVersionTexts();

    int getCheckState() const noexcept { return checkState; }
    bool isUpdatable() const noexcept { return updatable; }
    int getIndent() const noexcept { return indent; }
    const juce::String& getCurrentVersionText() const noexcept { return currentVersionText; }
    const juce::String& getLatestVersionText() const noexcept { return latestVersionText; }
    double getProgressValue() const noexcept { return progressValue; }

    juce::TextButton& getUpdateButton() noexcept { return updateButton; }
    juce::TextButton& getRetryButton() noexcept { return retryButton; }
    juce::TextButton& getEraseUpdateButton() noexcept { return eraseUpdateButton; }
    juce::TextButton& getBackupUpdateButton() noexcept { return backupUpdateButton; }
    Tick& getTick() noexcept { return tick; }
    juce::ProgressBar& getProgressBar() noexcept { return progressBar; }
    juce::Label& getStatusLabel() noexcept { return statusLabel; }

    /** The colours of the second line. */
    static constexpr juce::uint32 pendingColour = 0xffc20000;
    static constexpr juce::uint32 attentionColour = 0xffff9900;
    static constexpr juce::uint32 currentColour = 0xff10c200;

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    juce::String currentVersionText, latestVersionText;
    std::unique_ptr<juce::Drawable> plugIcon;
    int checkState;
    std::unique_ptr<juce::Drawable> deviceImage;

private:
    void onBusyChanged (bool isBusy);

    juce::TextButton updateButton { "Update" }, retryButton { "Retry" }, eraseUpdateButton { "Update" },
        backupUpdateButton { "Backup & Update" };
    Tick tick;
    double progressValue = 0.0;
    juce::ProgressBar progressBar { progressValue };
    juce::Label statusLabel;
    const bool updatable;
    const int indent;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
};

/** A wireless device: its battery is read about two seconds after it connects, and no
    update is offered while it is being read or when it is below 5 percent. */
class FirmwareUpdateComponent::ItemWithBattery : public Item,
                                                 private juce::Timer
{
public:
    /** The battery is asked on `queries` (the window's), never on the message thread: the
        unit may answer late, or not at all. */
    ItemWithBattery (HidDevices& hidDevices, HidRequestThread& queries, DeviceUID uid, juce::String serialNumber,
                     std::unique_ptr<juce::Drawable> picture);
    ~ItemWithBattery() override;

    static constexpr int tickMs = 500;
    static constexpr int settleMs = 1500;

    void paint (juce::Graphics&) override;
    /** One tick of the battery check (the timer's work): once the unit has settled, asks for
        its battery; the row shows "Checking Battery" until the answer (or its failure) is in. */
    void timerCallback() override;

    bool isHoldingDevice() const noexcept { return batteryRequest != nullptr; }
    bool isAskingBattery() const noexcept { return asking; }

private:
    void onConnectedChanged (bool isConnected);
    void restartBatteryCheck();
    void batteryAnswered (int question, bool answered, bool low);

    HidDevices& hidDevices;
    HidRequestThread& queries;
    std::unique_ptr<HidDeviceHandle> batteryRequest;
    juce::int64 checkStartTime = 0;
    /** Counts restarts of the check: an answer to a question asked before the last one is
        dropped. */
    int question = 0;
    bool asking = false;
    std::vector<sigslot::scoped_connection> batteryConnections;
};

/** A video console: its versions are texts with a build number. */
class FirmwareUpdateComponent::ItemWithBuildN : public Item
{
public:
    ItemWithBuildN (DeviceUID uid, juce::String identity, std::unique_ptr<juce::Drawable> picture);
    ~ItemWithBuildN() override;

    Property<juce::String> currentBuildText;
    /** The version of the console's release channel. */
    Property<juce::String> latestBuildText;

private:
    void updateBuildTexts();

    std::vector<sigslot::scoped_connection> buildConnections;
};

/** A transmitter seen through its receiver, drawn indented under it. */
class FirmwareUpdateComponent::ItemWireless : public Item
{
public:
    /** The transmitter that the receiver updates (the others must be plugged in). */
    static constexpr std::uint16_t receiverUpdatedProduct = 105;

    ItemWireless (DeviceUID uid, std::unique_ptr<juce::Drawable> picture, std::uint16_t productCode);
    ~ItemWireless() override;

    std::uint16_t getProductCode() const noexcept { return productCode; }

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> wirelessIcon;
    const std::uint16_t productCode;
};
