#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

class Session;

/** The recording and USB multitrack targets.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorOutputsPanel::MultitrackPanel : public PlaceholderPage
{
public:
    MultitrackPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorOutputsPanel::MultitrackPanel")
    {
    }
};
