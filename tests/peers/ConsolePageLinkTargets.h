#pragma once

#include "console/VlT2Settings.h"

namespace peers
{
    /** What the main component holds for the console pages' links (the signals and the
        properties they share with it), to build the console page root without the main
        component. */
    struct ConsolePageLinkTargets
    {
        ConsolePageLinks links()
        {
            return { channelConfigRequested, channelConfigShowSignal, transferPageSignal, configTab, configButton, streamerConfigIndex,
                     effectsIndex, effectsPopupType, presentationInfoRequested, resetInfoRequested, plektraInfoRequested,
                     configRequest, mixType, noticesRequested };
        }

        sigslot::signal_st<int> channelConfigRequested;
        sigslot::signal_st<bool> channelConfigShowSignal, presentationInfoRequested, resetInfoRequested, plektraInfoRequested;
        sigslot::signal_st<> transferPageSignal;
        Property<int> configTab { 1 }, configButton { 7 }, streamerConfigIndex { -1 }, effectsIndex { -1 }, effectsPopupType { 6 };
        Property<std::pair<DeviceUID, bool>> configRequest { { DeviceUID(), false } };
        Property<int> mixType { 0 };
        Property<unsigned char> noticesRequested { 0 };
    };
}
