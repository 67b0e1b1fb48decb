#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

struct BrightnessProperties;

/** The streamer console's device settings page. A stand-in until the page is built: it shows
    its name. */
class PlektraDeviceSettings : public PlaceholderPage
{
public:
    PlektraDeviceSettings (BrightnessProperties& /*brightness*/, sigslot::signal_st<bool>& /*accessibility*/,
                           sigslot::signal_st<bool>& /*resetRequest*/, sigslot::signal_st<bool>& /*infoRequest*/)
        : PlaceholderPage ("PlektraDeviceSettings")
    {
    }
};
