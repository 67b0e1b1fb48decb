#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The console's clock, 24-hour display and time zone; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorSystemPanel::TimeAndDatePanel : public ShownPlaceholderPage
{
public:
    TimeAndDatePanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : ShownPlaceholderPage ("QuenlorSystemPanel::TimeAndDatePanel")
    {
    }
};
