#pragma once

#include "model/SyncProperty.h"
#include "model/WirelessTypes.h"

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
