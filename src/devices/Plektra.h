#pragma once

#include "devices/ConsoleModel.h"
#include "model/TransmitterProperties.h"
#include "model/WirelessTypes.h"

#include <array>
#include <memory>

//==============================================================================
/** The streamer console: the application-side records its pages bind to, the bridges that
    keep them in step with the console tree while it is synchronised, and a few settings it
    mirrors itself (presenter mode and software, emergency mute, the first wireless
    transmitter's type, level assistance and pad switch).

    Message thread only. */
class Plektra : public ConsoleModel<7, 7>,
                private SyncPropertyBase<bool>::Listener,
                private SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>::Listener,
                private SyncPropertyBase<WirelessMicrophoneType>::Listener,
                private SyncPropertyBase<WirelessDeviceTypes::TrelvoMode>::Listener
{
public:
    /** The streamer's source and channel records are slots: 7 of each. */
    static constexpr int numSlots = 7;

    /** records and state: the slot's mixer records and console-wide values the model works
        on; null for records of its own. */
    Plektra (SyncMultiClient* syncClient, HidDevices* hidDevices, Records* records = nullptr, ConsoleState* state = nullptr);
    ~Plektra() override;

    /** The console input index of a source slot; -1 for a slot that does not exist. */
    static int inputIndexForSlot (int slot) noexcept;

    //==============================================================================
    Property<bool> presenterMode { false };
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftware { VlSyncTypes::MiscSystem::PresenterSoftwareType {} };
    Property<bool> emergencyMute { false };
    /** The transmitter's type while it is connected, else -1. Read-only: never written back. */
    Property<WirelessMicrophoneType> connectedMicrophoneType { wirelessMicrophoneNone };
    Property<WirelessDeviceTypes::TrelvoMode> transmitterTrelvo { static_cast<WirelessDeviceTypes::TrelvoMode> (2) };
    Property<bool> transmitterPad { false };

    std::array<AuxiliaryState, numSlots> auxiliaryStates;

    //==============================================================================
    SyncProperty<bool> presenterModeSync;
    SyncProperty<VlSyncTypes::MiscSystem::PresenterSoftwareType> presenterSoftwareSync;
    SyncProperty<bool> emergencyMuteSync;
    TransmitterProperties transmitter;

private:
    void onSynchronisedChanged (bool isSynchronised) override;
    void removeTreeListeners();
    void updateConnectedMicrophoneType();

    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*) override;
    void syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::TrelvoMode>*) override;

    /** A change of the mirror goes to the tree while the console is synchronised. */
    template <typename T>
    sigslot::connection forwardToTree (Property<T>& mirror, SyncProperty<T>& treeProperty);

    std::array<sigslot::scoped_connection, 5> toTreeConnections;

    JUCE_DECLARE_NON_COPYABLE (Plektra)
};
