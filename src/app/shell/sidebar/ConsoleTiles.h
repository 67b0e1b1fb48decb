#pragma once

#include "app/shell/sidebar/DeviceTiles.h"
#include "engine/groups/StorageVolume.h"

#include <memory>

class FirmwareDataOTA;
enum class VLT2UIMode : int;

/** The tile of a storage medium: a removable drive, the recordings folder on this computer,
    or the console's memory card inside the console's tile. */
class StorageDevice : public DeviceComponent
{
public:
    /** 0: the console's memory card; 1: a USB drive. */
    enum StorageType
    {
        memoryCard = 0,
        usbDrive = 1
    };

    StorageDevice (BaseSessionInfo::UID uid, DeviceKeyProperty* selectedDevice, int storageType, juce::String displayText);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    const int storageType;
    const juce::String displayText;

private:
    DeviceKeyProperty* const selectedDevice;
    std::unique_ptr<juce::Drawable> icon;
};

/** The tile of a USB console (kinds 1 to 3). Selected, it grows by one row per storage volume
    the console reports and, while the console's storage is offered to this computer, by a
    "microSD" tile. A press selects the console, opens its settings and picks the page mode
    from the transfer mode. */
class Velmaro2Device : public DeviceComponent,
                       private SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>::Listener
{
public:
    static constexpr int baseHeight = 97;
    static constexpr int volumeRowHeight = 22;

    /** One storage volume of the console: its icon, a usage bar and "used / total" in GB. */
    class VolumeInfo : public juce::Component,
                       public SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>::Listener
    {
    public:
        static constexpr int barWidth = 133;

        /** A volume type of 0 shows the memory-card icon, any other the drive icon. */
        VolumeInfo (VlSyncTypes::StorageVolume& volume, int volumeType);
        ~VolumeInfo() override;

        void update();
        void paint (juce::Graphics&) override;

        int getUsedGB() const noexcept { return usedGB; }
        int getTotalGB() const noexcept { return totalGB; }
        /** The width of the used part of the bar (the whole bar when the volume is full). */
        int getUsedBarWidth() const;

        void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>*) override { update(); }

    private:
        VlSyncTypes::StorageVolume& volume;
        int usedGB = 0, totalGB = 0;
        std::unique_ptr<juce::Drawable> icon;
    };

    Velmaro2Device (BaseSessionInfo* sessionInfo, DeviceKeyProperty* selectedDevice, DeviceKeyProperty* settingsDevice,
                    Property<VLT2UIMode>* uiMode, VlSyncTypes::StorageVolumes* storageVolumes, HidDevices* hidDevices);
    ~Velmaro2Device() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    StorageDevice* getStorageTile() const noexcept { return storageTile.get(); }
    VolumeInfo* getVolumeRow (int index) const noexcept { return index == 0 ? volumeRow1.get() : volumeRow2.get(); }

private:
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>*) override { updateChildren(); }
    void updateChildren();
    std::unique_ptr<VolumeInfo> makeVolumeInfo (int index);

    BaseSessionInfo* const sessionInfo;
    DeviceKeyProperty* const selectedDevice;
    DeviceKeyProperty* const settingsDevice;
    Property<VLT2UIMode>* const uiMode;
    VlSyncTypes::StorageVolumes* const storageVolumes;
    HidDevices* const hidDevices;
    std::unique_ptr<juce::Drawable> picture;
    std::unique_ptr<StorageDevice> storageTile;
    std::unique_ptr<VolumeInfo> volumeRow1, volumeRow2;
    sigslot::scoped_connection selectionConnection, transferModeConnection, mountPathConnection;
};

/** A video console attached over USB that is not on the network yet: disabled, with a
    spinning bar, until the device list replaces it. */
class UsbQuenlorDevice : public DeviceComponent
{
public:
    UsbQuenlorDevice();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getImageSlot() const noexcept { return imageSlot; }
    juce::Component& getWaitingBar() noexcept { return waitingBar; }

private:
    std::unique_ptr<juce::Drawable> picture;
    double progress = -1.0;
    juce::ProgressBar waitingBar { progress };
    juce::Rectangle<int> imageSlot;
};

/** The tile of a device that needs an update before it can be used: its own firmware, a
    transmitter's behind it, or (a video console newer than this application supports) the
    application. A press asks for the matching update. Its own firmware is badged only when
    there is newer firmware to install (the firmware data may be null). */
/** What a device the session holds back waits for: a firmware update that is offered, one
    that could not be fetched, or (a video console newer than this application) the
    application's own update. The sidebar's tile and the main window's notice both ask. */
enum class HeldBackFor
{
    offeredFirmware,
    unfetchedFirmware,
    applicationUpdate
};

HeldBackFor heldBackFor (const BaseSessionInfo::UID& uid, Session& session, HidDevices& hidDevices, FirmwareDataOTA* firmwareData);

class OutdatedDevice : public DeviceComponent
{
public:
    OutdatedDevice (const BaseSessionInfo::UID& uid, Session* session, HidDevices* hidDevices, FirmwareDataOTA* firmwareData,
                    sigslot::signal_st<>* firmwareUpdateRequested, sigslot::signal_st<>* appUpdateRequired,
                    bool transmitterOutdated);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The video console's firmware is not below the reference: the application needs the update. */
    bool isAppUpdateNeeded() const noexcept { return appUpdateNeeded; }
    /** The badge colour: red for a firmware update, orange for the others. */
    juce::Colour getUpdateBadgeColour() const noexcept { return badgeColour; }
    /** Whether the badge is drawn: an update is known. */
    bool isUpdateBadgeShown() const noexcept { return updateKnown; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getFirmwareLabel() noexcept { return firmwareLabel; }
    juce::Label& getConnectionLabel() noexcept { return connectionLabel; }

private:
    sigslot::signal_st<>* const firmwareUpdateRequested;
    sigslot::signal_st<>* const appUpdateRequired;
    std::unique_ptr<juce::Drawable> kindBadge;
    juce::Rectangle<int> kindBadgeBounds;
    juce::DrawableButton imageButton { "", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> picture;
    juce::Label nameLabel, firmwareLabel, connectionLabel;
    std::unique_ptr<juce::Drawable> updateBadge;
    juce::Colour badgeColour { 0xffff0000 };
    bool appUpdateNeeded = false;
    bool updateKnown = false;
};
