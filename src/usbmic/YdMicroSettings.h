#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;

/** The settings page of the YD-Micro USB microphone (kind 24).
    A stand-in until the page is built: it shows its name and follows no device. */
class YdMicroSettings : public PlaceholderPage
{
public:
    explicit YdMicroSettings (Session&)
        : PlaceholderPage ("YdMicroSettings", 420)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
