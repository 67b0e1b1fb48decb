#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The console's Wi-Fi and Ethernet connections; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorNetworkConnectionsPanel : public ShownPlaceholderPage
{
public:
    QuenlorNetworkConnectionsPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : ShownPlaceholderPage ("QuenlorNetworkConnectionsPanel")
    {
    }
};
