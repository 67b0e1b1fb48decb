#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

class Session;

/** Instant or studio switching.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorVideoPanel::SwitchingPanel : public PlaceholderPage
{
public:
    SwitchingPanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorVideoPanel::SwitchingPanel")
    {
    }
};
