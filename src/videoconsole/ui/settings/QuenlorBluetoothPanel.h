#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The console's Bluetooth; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorBluetoothPanel : public ShownPlaceholderPage
{
public:
    QuenlorBluetoothPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : ShownPlaceholderPage ("QuenlorBluetoothPanel")
    {
    }
};
