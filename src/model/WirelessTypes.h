#pragma once

#include "model/SyncValueTraits.h"

// Value types of the wireless transmitter a console reports in its tree ([RADIO] [RADIOTX]).
// The numbers are the devices' own codes; only -1 (no microphone) means something to the
// application. The wireless device classes use the same types for the same values.

/** [RADIOTX] "txDeviceType": the kind of wireless microphone; -1 while none is connected. */
enum WirelessMicrophoneType : int
{
    wirelessMicrophoneNone = -1
};

namespace WirelessDeviceTypes
{
    /** [RADIOTX] "txTrelvo": the transmitter's input-level assistance. */
    enum TrelvoMode : int
    {};
}
