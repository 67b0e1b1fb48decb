#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The console's serial number, versions and logs; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorSystemPanel::InfoPanel : public ShownPlaceholderPage
{
public:
    InfoPanel (Session&, Property<DeviceUID>& /*deviceUID*/, Property<unsigned char>& /*noticesRequest*/)
        : ShownPlaceholderPage ("QuenlorSystemPanel::InfoPanel")
    {
    }
};
