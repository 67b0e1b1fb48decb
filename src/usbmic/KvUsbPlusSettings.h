#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"

class Session;

/** The settings page of the KV-USB+ microphone (kind 27).
    A stand-in until the page is built: it shows its name and follows no device. */
class KvUsbPlusSettings : public PlaceholderPage
{
public:
    explicit KvUsbPlusSettings (Session&)
        : PlaceholderPage ("KvUsbPlusSettings", 420)
    {
    }

    /** The device shown; the null key follows none. */
    Property<DeviceUID> deviceUid;
    /** The host's "Save to Microphone" was pressed. */
    sigslot::signal_st<> saveRequested;
    /** The user edited a setting: the host's save button is enabled again. */
    sigslot::signal_st<> settingsChanged;
};
