#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

class Session;

/** The monitor output's fixed level.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorOutputsPanel::MonitorPanel : public PlaceholderPage
{
public:
    MonitorPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorOutputsPanel::MonitorPanel")
    {
    }
};
