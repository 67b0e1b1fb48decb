#include "model/TransmitterProperties.h"

#include "model/ConsoleIds.h"

namespace ids = ConsoleIds;

TransmitterProperties::TransmitterProperties (SyncTree* t, int i)
    : txConnectionId (t, i, { ids::RADIO, ids::RADIOTX }, ids::txConnectionId, 0),
      txConnected (t, i, { ids::RADIO, ids::RADIOTX }, ids::txConnected, false),
      txDeviceSN (t, i, { ids::RADIO, ids::RADIOTX }, ids::txDeviceSN, juce::String()),
      txDeviceType (t, i, { ids::RADIO, ids::RADIOTX }, ids::txDeviceType, WirelessMicrophoneType {}),
      txRssi (t, i, { ids::RADIO, ids::RADIOTX }, ids::txRssi, 0),
      txSignalQuality (t, i, { ids::RADIO, ids::RADIOTX }, ids::txSignalQuality, 0),
      txBatteryLevel (t, i, { ids::RADIO, ids::RADIOTX }, ids::txBatteryLevel, 0),
      txChargingState (t, i, { ids::RADIO, ids::RADIOTX }, ids::txChargingState, false),
      txRecord (t, i, { ids::RADIO, ids::RADIOTX }, ids::txRecord, false),
      txRemoteMute (t, i, { ids::RADIO, ids::RADIOTX }, ids::txRemoteMute, false),
      txTrelvo (t, i, { ids::RADIO, ids::RADIOTX }, ids::txTrelvo, WirelessDeviceTypes::TrelvoMode {}),
      txPad (t, i, { ids::RADIO, ids::RADIOTX }, ids::txPad, false)
{
}
