#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "videoconsole/ui/settings/ShownPlaceholderPage.h"

class ApplicationSettings;
class Session;

/** The auto switching page; on screen only while `shown`.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorAutoSwitching : public ShownPlaceholderPage
{
public:
    QuenlorAutoSwitching (Session&, Property<DeviceUID>& /*deviceUID*/, ApplicationSettings&)
        : ShownPlaceholderPage ("QuenlorAutoSwitching")
    {
    }
};
