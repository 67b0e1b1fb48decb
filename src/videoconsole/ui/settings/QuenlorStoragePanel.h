#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class Session;

/** The console's media and USB storage; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorSystemPanel::StoragePanel : public ShownPlaceholderPage
{
public:
    StoragePanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : ShownPlaceholderPage ("QuenlorSystemPanel::StoragePanel")
    {
    }
};
