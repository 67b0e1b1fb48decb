#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

class Session;

/** The sources of the console's HDMI, USB and network video outputs.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorVideoPanel::OutputsPanel : public PlaceholderPage
{
public:
    OutputsPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorVideoPanel::OutputsPanel")
    {
    }
};
