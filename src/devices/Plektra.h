#pragma once

#include "devices/ConsoleModel.h"
#include "model/StreamerSystem.h"
#include "model/TransmitterProperties.h"
#include "model/WirelessTypes.h"

#include <array>
#include <memory>

//==============================================================================
/** The streamer console: the application-side records its pages bind to, the bridges that
    keep them in step with the console tree while it is synchronised, and a few settings it
    mirrors itself (presenter mode and software, emergency mute, the first wireless
    transmitter's type, level assistance and pad switch).

    Those settings are the members of the `StreamerSystem` it is built on: the slot's record
    when the session places it (the pages' record, which lives on when the model goes), or a
    record of its own. What it connects to them it undoes in leaveState, with the rest of its
    hold on the slot's records.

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

    /** records, state and system: the slot's mixer records, console-wide values and
        streamer system values the model works on; null for records of its own. */
    Plektra (SyncMultiClient* syncClient, HidDevices* hidDevices, Records* records = nullptr, ConsoleState* state = nullptr,
             StreamerSystem* system = nullptr);
    ~Plektra() override;

    /** The console input index of a source slot; -1 for a slot that does not exist. */
    static int inputIndexForSlot (int slot) noexcept;

private:
    /** Set only for a model built without a record; declared before the references to it. */
    std::unique_ptr<StreamerSystem> ownSystem;

    StreamerSystem& given (StreamerSystem* shared) { return shared != nullptr ? *shared : *ownSystem; }

public:
    //==============================================================================
    // The members of the system record the model is built on.
    Property<bool>& presenterMode;
    Property<VlSyncTypes::MiscSystem::PresenterSoftwareType>& presenterSoftware;
    Property<bool>& emergencyMute;
    /** The transmitter's type while it is connected, else -1. Read-only: never written back. */
    Property<WirelessMicrophoneType>& connectedMicrophoneType;
    Property<WirelessDeviceTypes::TrelvoMode>& transmitterTrelvo;
    Property<bool>& transmitterPad;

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

    /** From now until leaveState, a change of the mirror goes to the tree while the console
        is synchronised. */
    template <typename T>
    void forwardToTree (Property<T>& mirror, SyncProperty<T>& treeProperty);

    JUCE_DECLARE_NON_COPYABLE (Plektra)
};
