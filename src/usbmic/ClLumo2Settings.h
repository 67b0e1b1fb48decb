#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;

/** The settings page of the Clipra LUMO II USB microphone (kind 25).
    A stand-in until the page is built: it shows its name and follows no device. */
class ClLumo2Settings : public PlaceholderPage
{
public:
    explicit ClLumo2Settings (Session&)
        : PlaceholderPage ("ClLumo2Settings", 420)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
};
