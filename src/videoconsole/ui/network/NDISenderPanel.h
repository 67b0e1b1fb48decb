#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/network/QuenlorNetworkPanel.h"

class Session;

/** The NDI sender's settings.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorNetworkPanel::NDISenderPanel : public PlaceholderPage
{
public:
    NDISenderPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorNetworkPanel::NDISenderPanel")
    {
    }
};
