#pragma once

#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"

#include <array>
#include <optional>

/** The console-wide settings of the [SYSTEM] node that the console model and the
    application's own state use together: transfer mode, physical buttons, the record
    button, the host board and presenter use.

    Each member is bound by path and name to the tree of one SyncTree and holds its default
    until the console's state arrives. Construct and destroy on the message thread. */
struct SystemSettingsProperties
{
    explicit SystemSettingsProperties (SyncTree* source);

    SyncProperty<TransferModeType> transferMode;
    SyncProperty<bool> disableAllPhysicalButtons;
    SyncProperty<bool> usb1Connected;
    SyncProperty<RecButtonMode> recButtonSetting;
    SyncProperty<VlBoardConfig::HostType> boardType;
    SyncProperty<bool> omniqMode;
    SyncProperty<bool> presenterMode;
    SyncProperty<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware;
    SyncProperty<bool> usbHostUnsupportedFirmware;

    JUCE_DECLARE_NON_COPYABLE (SystemSettingsProperties)
};

/** One headphone output: [HEADPHONE] element i. */
struct HeadphoneProperties
{
    HeadphoneProperties (SyncTree* source, int index);

    SyncProperty<HeadphonesType> type;
    SyncProperty<juce::Colour> colour;

    JUCE_DECLARE_NON_COPYABLE (HeadphoneProperties)
};

/** The output settings of the console: the four headphone outputs, the thirteen mix-minus
    outputs, and the monitor, Bluetooth, multitrack and recording settings of [OUTPUT].

    Construct and destroy on the message thread. */
struct DeviceStateProperties
{
    static constexpr int numHeadphones = 4;
    static constexpr int numMixMinuses = 13;

    explicit DeviceStateProperties (SyncTree* source);

    // Built first (headphones, then mix-minuses) and destroyed last; every element is
    // engaged once the constructor has returned.
    std::array<std::optional<HeadphoneProperties>, numHeadphones> headphones;
    std::array<std::optional<SyncProperty<MixMinusType>>, numMixMinuses> mixMinus;

private:
    // Engages the two arrays; placed here so that they are built before the [OUTPUT]
    // members, which the tree then receives in that order.
    struct ArrayBuilder
    {
        ArrayBuilder (DeviceStateProperties& owner, SyncTree* source);
    };

    ArrayBuilder arrayBuilder;

public:
    SyncProperty<bool> monitorAutoMute;
    SyncProperty<bool> monitorAutoMuteActive;
    SyncProperty<bool> monitorMute;
    SyncProperty<bool> monitorFixed;
    SyncProperty<float> monitorLevel;
    SyncProperty<bool> bluetoothAutoMute;
    SyncProperty<bool> bluetoothAutoMuteActive;
    SyncProperty<bool> bluetoothMute;
    SyncProperty<float> bluetoothLevel;
    SyncProperty<OutputMultiModeType> multiMode;
    SyncProperty<bool> multiBypass;
    SyncProperty<OutputMultiModeType> multitrackMode;
    SyncProperty<bool> processingBypass;
    SyncProperty<bool> prefader;
    SyncProperty<CompressionQualityType> compressionQuality;

    JUCE_DECLARE_NON_COPYABLE (DeviceStateProperties)
};
