#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

class Session;

/** ISO recording and the program recording quality.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorVideoPanel::RecordingPanel : public PlaceholderPage
{
public:
    RecordingPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorVideoPanel::RecordingPanel")
    {
    }
};
