#pragma once

#include "devices/ConsoleTreeBridges.h"
#include "devices/SyncTreeDevice.h"
#include "model/WirelessTypes.h"

#include <array>
#include <memory>

/** The tree side of one wireless transmitter the streamer console reports ([RADIO] [RADIOTX]
    at its position). */
struct TransmitterProperties
{
    TransmitterProperties (SyncTree* tree, int index);

    SyncProperty<int> txConnectionId;
    SyncProperty<bool> txConnected;
    SyncProperty<juce::String> txDeviceSN;
    SyncProperty<WirelessMicrophoneType> txDeviceType;
    SyncProperty<int> txRssi;
    SyncProperty<int> txSignalQuality;
    SyncProperty<int> txBatteryLevel;
    SyncProperty<bool> txChargingState;
    SyncProperty<bool> txRecord;
    SyncProperty<bool> txRemoteMute;
    SyncProperty<WirelessDeviceTypes::TrelvoMode> txTrelvo;
    SyncProperty<bool> txPad;

    JUCE_DECLARE_NON_COPYABLE (TransmitterProperties)
};

//==============================================================================
/** The streamer console: the application-side records its pages bind to, the bridges that
    keep them in step with the console tree while it is synchronised, and a few settings it
    mirrors itself (presenter mode and software, emergency mute, the first wireless
    transmitter's type, level assistance and pad switch).

    Message thread only. */
class Plektra : public SyncTreeDevice,
                private SyncPropertyBase<bool>::Listener,
                private SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>::Listener,
                private SyncPropertyBase<WirelessMicrophoneType>::Listener,
                private SyncPropertyBase<WirelessDeviceTypes::TrelvoMode>::Listener
{
public:
    static constexpr int numSlots = 7;
    static constexpr int hostedSourceIndex = 9;
    static constexpr int extraChannelIndex = 9;

    Plektra (SyncMultiClient* syncClient, HidDevices* hidDevices);
    ~Plektra() override;

    /** The console input index of a source slot; -1 for a slot that does not exist. */
    static int inputIndexForSlot (int slot) noexcept;

    //==============================================================================
    SourceState hostedSource;
    ChannelState extraChannel;

    Property<bool> presenterMode { false };
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware { VlSyncTypes::MiscSystem::PresenterSoftwareType {} };
    Property<bool> emergencyMute { false };
    /** The transmitter's type while it is connected, else -1. Read-only: never written back. */
    Property<WirelessMicrophoneType> connectedMicrophoneType { wirelessMicrophoneNone };
    Property<WirelessDeviceTypes::TrelvoMode> transmitterTrelvo { static_cast<WirelessDeviceTypes::TrelvoMode> (2) };
    Property<bool> transmitterPad { false };

    std::array<SourceState, numSlots> sources;
    std::array<ChannelState, numSlots> channels;
    std::array<AuxiliaryState, numSlots> auxiliaryStates;
    GuiState gui;

    //==============================================================================
    SyncProperty<bool> presenterModeSync;
    SyncProperty<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftwareSync;
    SyncProperty<bool> emergencyMuteSync;
    TransmitterProperties transmitter;

private:
    void onSynchronisedChanged (bool isSynchronised);
    void setBridgesActive (bool on);
    void removeTreeListeners();
    void updateConnectedMicrophoneType();

    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::TrelvoMode>*) override;

    /** A change of the mirror goes to the tree while the console is synchronised. */
    template <typename T>
    sigslot::connection forwardToTree (Property<T>& mirror, SyncProperty<T>& treeProperty);

    std::array<std::unique_ptr<SourceSyncTreeBridge>, numSlots> sourceBridges;
    std::unique_ptr<Usb2HostedSyncTreeBridge> hostedSourceBridge;
    std::array<std::unique_ptr<ChannelSyncTreeBridge>, numSlots> channelBridges;
    std::unique_ptr<ChannelSyncTreeBridge> extraChannelBridge;
    std::unique_ptr<GuiSyncTreeBridge> guiBridge;

    sigslot::scoped_connection synchronisedConnection;
    std::array<sigslot::scoped_connection, 5> toTreeConnections;

    JUCE_DECLARE_NON_COPYABLE (Plektra)
};
