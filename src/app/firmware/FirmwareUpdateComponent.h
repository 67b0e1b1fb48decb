#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <list>
#include <memory>
#include <vector>

class DeviceUpdateQuestions;
class FirmwareDataOTA;
class GenericFirmwareUpdater;
class HidDevices;
class HidRequestThread;
class Session;

/** The window's hold on one wireless job (the backup of a transmitter's recordings before
    its update, or the factory reset after it). The jobs belong to the wireless models: a
    job whose deviceId is null is absent, and the window then connects nothing to it and
    reads its device as -1. */
struct FirmwareUpdateJob
{
    /** The device the job works on; -1 while idle. */
    Property<int>* deviceId = nullptr;
    std::function<void()> start;
    /** Connect a slot to the job's start and to its end (with the final state). */
    std::function<sigslot::connection (std::function<void()>)> connectStarted;
    std::function<sigslot::connection (std::function<void (int)>)> connectFinished;
    /** Null when the job reports no progress. */
    Property<double>* progress = nullptr;
    /** The final state that means the job failed. */
    int failedState = -1;

    bool isPresent() const noexcept { return deviceId != nullptr; }
    int currentDeviceId() const { return deviceId != nullptr ? deviceId->get() : -1; }
};

/** The content of the firmware update window: one row per device the application sees
    (USB devices, transmitters behind their receivers, video consoles on the network), and
    the updates, run one device at a time from a row's buttons or all together with
    "Update All", with automatic retries of failed USB updates. While a job runs the window
    cannot be closed and the session admits no device. Message thread. */
class FirmwareUpdateComponent : public juce::Component,
                                public juce::Button::Listener
{
public:
    class Item;
    class ItemWithBattery;
    class ItemWithBuildN;
    class ItemWireless;
    class WirelessWarning;
    class LookAndFeel;

    static constexpr int defaultWidth = 545;
    static constexpr int defaultHeight = 410;
    static constexpr int rowWidth = 463;
    static constexpr int rowHeight = 55;
    /** Automatic retries of a failed USB update. */
    static constexpr int maxRetries = 3;
    /** The device kind of a video console's slot. */
    static constexpr juce::int32 videoConsoleKind = 32;

    FirmwareUpdateComponent (Session& session, HidDevices& hidDevices, GenericFirmwareUpdater& updater,
                             FirmwareUpdateJob backUp, FirmwareUpdateJob factoryResetter, Property<bool>& open,
                             Property<bool>& busy, FirmwareDataOTA* firmwareData);
    ~FirmwareUpdateComponent() override;

    /** Emitted by the Close button; the window answers it. */
    sigslot::signal_st<> closeRequested;

    //==============================================================================
    /** Rebuilds every row while no job runs: USB devices, transmitters, video consoles. */
    void refresh();
    /** A row's "Update" or "Retry": the wireless warning first for a wireless device. */
    void requestUpdate (DeviceUID uid);
    /** The confirmation before an update that erases the device's recordings. */
    void confirmEraseAndUpdate (DeviceUID uid);
    void confirmBackupAndUpdate (DeviceUID uid);
    void updateDevice (DeviceUID uid);
    /** Queues every eligible row, charging cases first, and starts the first. */
    void updateAll();
    void startNext();
    void updateButtons();

    void onUpdateStarted (bool videoConsole);
    void onUpdateFinished (int state, bool videoConsole);
    void onBackupStarted();
    void onBackupFinished (int state);
    void onFactoryResetStarted();
    void onFactoryResetFinished (int state);
    void onProgress (double value);
    void onTargetChanged (const juce::String& text);

    //==============================================================================
    const std::list<std::unique_ptr<Item>>& getItems() const noexcept { return items; }
    /** The row of that key, or null. */
    Item* findItem (DeviceUID uid) const;
    /** Adds a row made elsewhere (tests fill rows the live device set cannot make). */
    Item& addItem (std::unique_ptr<Item> item);
    /** Where the battery rows ask their units. */
    HidRequestThread& getBatteryQueries() noexcept { return *batteryQueries; }

    const std::list<DeviceUID>& getUpdateQueue() const noexcept { return updateQueue; }
    int getCurrentDeviceId() const noexcept { return currentDeviceId; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getSubtitleLabel() noexcept { return subtitleLabel; }
    juce::Viewport& getViewport() noexcept { return listViewport; }
    juce::TextButton& getUpdateAllButton() noexcept { return updateAllButton; }
    juce::TextButton& getCloseButton() noexcept { return closeButton; }
    WirelessWarning& getWirelessWarning() noexcept { return *wirelessWarning; }
    LookAndFeel& getWindowLookAndFeel() noexcept { return *lookAndFeel; }

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void onOpenChanged (bool isOpen);
    void onBusyChanged (bool isBusy);
    void onWarningContinue();
    void confirmAndUpdate (DeviceUID uid, bool backup);

    /** A job works on a device: the list is left as it is. */
    bool isWorking() const;
    void rebuildDeviceRows();
    void insertTransmitterRows();
    void insertTransmitterRow (DeviceUID uid, std::list<std::unique_ptr<Item>>& oldList, std::list<std::unique_ptr<Item>>& newList);
    void addVideoConsoleRows();
    /** Connects a row's requests and adds it to the list content. */
    void adoptRow (Item& row, bool connectAll);
    /** A device that left during its update may be back under another id: found by its
        serial number, its row and currentDeviceId follow it. */
    void relocateDevice (Item& row);
    void setBusy (bool isBusy);

    /** Runs the action on the rows of the device being worked on. */
    template <typename Action>
    void forCurrentRows (Action&& action);
    /** A back-up or a factory reset of the current device has begun. */
    void showCurrentStarted (float progress);
    /** The current device is done with: the next queued one begins. */
    void finishCurrent();
    /** Setting the device is what starts the updater. */
    void startUpdater (int deviceId);

    Session& session;
    HidDevices& hidDevices;
    /** The rows' battery questions, off the message thread; made before the rows and gone
        after them. */
    std::unique_ptr<HidRequestThread> batteryQueries;
    GenericFirmwareUpdater& updater;
    FirmwareUpdateJob backUp;
    FirmwareUpdateJob factoryResetter;
    Property<bool>& open;
    Property<bool>& busy;
    FirmwareDataOTA* firmwareData;

    juce::Label titleLabel, subtitleLabel;
    std::list<std::unique_ptr<Item>> items;
    juce::Viewport listViewport;
    juce::Component listContent;
    juce::TextButton updateAllButton { "Update All" }, closeButton { "Close" };
    std::unique_ptr<WirelessWarning> wirelessWarning;
    std::unique_ptr<LookAndFeel> lookAndFeel;
    /** The devices that must be asked whether they need an update are asked off the message thread. */
    std::unique_ptr<DeviceUpdateQuestions> updateQuestions;

    std::list<DeviceUID> updateQueue;
    int currentDeviceId = -1;
    juce::uint64 retryCount = 0;
    bool warningAccepted = false;
    bool backupFirst = false;

    /** Only while the window is open. */
    std::vector<sigslot::scoped_connection> connections;
    /** For the component's whole life. */
    std::vector<sigslot::scoped_connection> lifeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateComponent)
};
