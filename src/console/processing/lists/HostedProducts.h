#pragma once

#include <algorithm>
#include <initializer_list>

/** The families of USB devices that the processing pages tell apart on a console's USB host
    input, by the low 16 bits of the hosted product id. Any other id is handled like a channel
    of the console itself. */
namespace HostedProducts
{
    inline bool isOneOf (int productId, std::initializer_list<int> ids)
    {
        return std::find (ids.begin(), ids.end(), productId) != ids.end();
    }

    /** The microphone whose chain has no high-pass filter. */
    inline bool isBareMicrophone (int p) { return p == 21; }
    inline bool isUsbMicrophone (int p) { return isOneOf (p, { 51, 53, 62, 74, 84 }); }
    inline bool isCameraMicrophone (int p) { return isOneOf (p, { 26, 28 }); }
    inline bool isWirelessReceiver (int p) { return isOneOf (p, { 42, 70, 88, 97, 106, 112, 125 }); }
    /** Devices whose dynamics and character rows switch the device's processors on and off
        rather than open their pages. */
    inline bool switchesProcessors (int p) { return isOneOf (p, { 21, 26, 28, 53 }); }
    /** Devices with an advanced mode of their own, but no channel presets. */
    inline bool hasOwnAdvancedMode (int p) { return p == 74 || p == 84; }
    /** Devices whose processing is fixed: no advanced switch and no presets. */
    inline bool hasFixedProcessing (int p) { return isOneOf (p, { 21, 26, 28, 42, 51, 53, 62, 70, 88, 97, 106, 112, 125 }); }
}
