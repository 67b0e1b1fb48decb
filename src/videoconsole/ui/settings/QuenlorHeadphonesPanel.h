#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

class Session;

/** The headphone presets of both headphone outputs.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorOutputsPanel::HeadphonesPanel : public PlaceholderPage
{
public:
    HeadphonesPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorOutputsPanel::HeadphonesPanel")
    {
    }
};
