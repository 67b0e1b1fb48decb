#include "devices/Plektra.h"

namespace ids = ConsoleIds;

//==============================================================================
// The streamer's inputs have no phase switch: only their link flag is bridged.
Plektra::Plektra (SyncMultiClient* client, HidDevices* hid, Records* records, ConsoleState* state, StreamerSystem* system)
    : ConsoleModel (client, hid, inputIndexForSlot, true, { .mixLink = true, .phaseFlip = false }, records, state),
      ownSystem (system == nullptr ? std::make_unique<StreamerSystem>() : nullptr),
      presenterMode (given (system).presenterMode),
      presenterSoftware (given (system).presenterSoftware),
      emergencyMute (given (system).emergencyMute),
      connectedMicrophoneType (given (system).connectedMicrophoneType),
      transmitterTrelvo (given (system).transmitterTrelvo),
      transmitterPad (given (system).transmitterPad),
      presenterModeSync (client, -1, { ids::SYSTEM }, ids::presenterMode, false),
      presenterSoftwareSync (client, -1, { ids::SYSTEM }, ids::presenterSoftware, VlSyncTypes::MiscSystem::PresenterSoftwareType {}),
      emergencyMuteSync (client, -1, { ids::EMERGENCYMUTE }, ids::emergencyMuteActive, false),
      transmitter (client, 0)
{
    // The connected microphone's type is the console's report alone: nothing sends it.
    forwardToTree (presenterMode, presenterModeSync);
    forwardToTree (presenterSoftware, presenterSoftwareSync);
    forwardToTree (emergencyMute, emergencyMuteSync);
    forwardToTree (transmitterTrelvo, transmitter.txTrelvo);
    forwardToTree (transmitterPad, transmitter.txPad);
}

Plektra::~Plektra()
{
    leaveState();
    removeTreeListeners();
}

int Plektra::inputIndexForSlot (int slot) noexcept
{
    static constexpr std::array<int, numSlots> inputs { 0, 1, 2, 11, 7, 8, 9 };
    return (slot >= 0 && slot < numSlots) ? inputs[(size_t) slot] : -1;
}

//==============================================================================
void Plektra::removeTreeListeners()
{
    presenterModeSync.removeListener (this);
    presenterSoftwareSync.removeListener (this);
    emergencyMuteSync.removeListener (this);
    transmitter.txConnected.removeListener (this);
    transmitter.txDeviceType.removeListener (this);
    transmitter.txTrelvo.removeListener (this);
    transmitter.txPad.removeListener (this);
}

template <typename T>
void Plektra::forwardToTree (Property<T>& mirror, SyncProperty<T>& treeProperty)
{
    // Only while synchronised: before, the tree is not this console's yet. A value the tree
    // already holds (the mirror following the tree) is not written again.
    keepStateConnection (mirror.changed.connect ([this, &treeProperty] (const T& v) {
        if (synchronised.get() && treeProperty.getValue() != v)
            treeProperty.setValue (v);
    }));
}

void Plektra::onSynchronisedChanged (bool isSynchronised)
{
    removeTreeListeners();
    setBridgesActive (false);

    if (! isSynchronised)
        return;

    presenterMode.set (presenterModeSync.getValue());
    presenterSoftware.set (presenterSoftwareSync.getValue());
    emergencyMute.set (emergencyMuteSync.getValue());
    updateConnectedMicrophoneType();
    transmitterTrelvo.set (transmitter.txTrelvo.getValue());
    transmitterPad.set (transmitter.txPad.getValue());

    presenterModeSync.addListener (this);
    presenterSoftwareSync.addListener (this);
    emergencyMuteSync.addListener (this);
    transmitter.txConnected.addListener (this);
    transmitter.txDeviceType.addListener (this);
    transmitter.txTrelvo.addListener (this);
    transmitter.txPad.addListener (this);

    setBridgesActive (true);
}

void Plektra::updateConnectedMicrophoneType()
{
    connectedMicrophoneType.set (transmitter.txConnected.getValue() ? transmitter.txDeviceType.getValue()
                                                                    : wirelessMicrophoneNone);
}

//==============================================================================
void Plektra::syncPropertyChanged (SyncPropertyBase<bool>* changed)
{
    if (! synchronised.get())
        return;

    if (changed == &presenterModeSync)
        presenterMode.set (presenterModeSync.getValue());
    else if (changed == &emergencyMuteSync)
        emergencyMute.set (emergencyMuteSync.getValue());
    else if (changed == &transmitter.txConnected)
        updateConnectedMicrophoneType();
    else if (changed == &transmitter.txPad)
        transmitterPad.set (transmitter.txPad.getValue());
}

void Plektra::syncPropertyChanged (SyncPropertyBase<VlSyncTypes::MiscSystem::PresenterSoftwareType>*)
{
    if (synchronised.get())
        presenterSoftware.set (presenterSoftwareSync.getValue());
}

void Plektra::syncPropertyChanged (SyncPropertyBase<WirelessMicrophoneType>*)
{
    // The type is followed even while not synchronised.
    updateConnectedMicrophoneType();
}

void Plektra::syncPropertyChanged (SyncPropertyBase<WirelessDeviceTypes::TrelvoMode>*)
{
    if (synchronised.get())
        transmitterTrelvo.set (transmitter.txTrelvo.getValue());
}
