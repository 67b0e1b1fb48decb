#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The audio on the HDMI outputs; on screen and following the console only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorOutputsPanel::HDMIOutputPanel : public ShownPlaceholderPage
{
public:
    HDMIOutputPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : ShownPlaceholderPage ("QuenlorOutputsPanel::HDMIOutputPanel")
    {
    }
};
