#include "devices/videoconsole/model/AudioSourceTypes.h"

namespace
{
    bool typeWithin (int type, unsigned first, unsigned last) noexcept
    {
        return (unsigned) type >= first && (unsigned) type <= last;
    }
}

std::pair<int, int> getAudioSourceGainRange (int type, std::uint16_t usbHostGain, bool digitalGain)
{
    if (isAudioSourceBelow3 (type))
        return { 0, 76 };

    if (isWirelessAudioSource (type))
        return digitalGain ? std::pair { -12, 12 } : std::pair { 0, 30 };

    if (isUsbHostedAudioSource (type))
        return usbHostGain != 0 ? std::pair { 0, 41 } : std::pair { -24, 0 };

    if (typeWithin (type, 5, 22) || typeWithin (type, 29, 32))
        return { -24, 0 };

    return { 0, 0 };
}

int getAudioSourceChannelKind (int type)
{
    if (! typeWithin (type, 0, 32))
        return 0;

    switch (type)
    {
        case 0:
        case 1:
        case 3:
        case 4:
        case 7:
        case 8:
        case 10:
        case 11:
        case 13:
        case 14:
        case 16:
        case 17:
        case 25:
        case 26:
        case 27:
        case 28:
            return 1;
        default:
            return 2;
    }
}

bool isWirelessAudioSource (int type) noexcept { return typeWithin (type, 3, 4); }
bool isUsbHostedAudioSource (int type) noexcept { return typeWithin (type, 23, 28); }
bool isAudioSourceBelow3 (int type) noexcept { return typeWithin (type, 0, 2); }
bool isAudioSourceIn7To18 (int type) noexcept { return typeWithin (type, 7, 18); }
